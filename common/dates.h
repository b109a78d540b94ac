// The engine's dates and times: DOS packed date and time, header date and time strings, day
// numbers (stored in KIVO.DAT, so their formula is part of the file format) and seconds since
// 1970 on the local clock.
#pragma once

#include <cstdint>
#include <string>

namespace kivo {

// DOS file-time format: date in the high word (year - 1980 in bits 9-15, month 5-8, day 0-4),
// time in the low word (hour 11-15, minute 5-10, seconds / 2 in 0-4).
using PackedDateTime = uint32_t;

PackedDateTime PackDateTime(int year, int month, int day, int hour, int minute, int second);
// Today's date and the current time of CurrentClock(), packed (its seconds are even).
PackedDateTime CurrentPackedTime();

// "MM-DD-YY" of a packed moment.
std::string FormatPostDate(PackedDateTime moment);
// "HH:MM:SS" of a packed moment.
std::string FormatPostTime(PackedDateTime moment);
// From the current time: kind 1 " HH:MM:SS", kind 2 "HH:MM".
std::string ClockString(int kind);
// The decimal number with a "0" in front when it has one digit.
std::string TwoDigits(int number);

// The day number of a date (day, month, four-digit year): the Julian day number minus 1,
// computed in floating point exactly as stored in KIVO.DAT. 1 January 2000 gives 2451544.
int32_t DayNumber(int day, int month, int year);

// Seconds since 1970-01-01 00:00 of the local clock, no time zone applied.
uint32_t UnixTime(int year, int month, int day, int hour, int minute, int second);

// 0 "Sunday" .. 6 "Saturday"; anything else "?????".
std::string DayName(int number);
// 1 "Jan" .. 12 "Dec"; anything else "???".
std::string MonthName(int number);

}  // namespace kivo
