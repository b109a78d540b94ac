// The engine's dates and times: DOS packed date and time, header date and time strings, day
// numbers (stored in KIVO.DAT, so their formula is part of the file format) and seconds since
// 1970 on the local clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

// DOS file-time format: date in the high word (year - 1980 in bits 9-15, month 5-8, day 0-4),
// time in the low word (hour 11-15, minute 5-10, seconds / 2 in 0-4).
using PackedDateTime = uint32_t;

// A year outside 1980..2107, which the format cannot hold, is stored as the nearest of the two.
PackedDateTime PackDateTime(int year, int month, int day, int hour, int minute, int second);
// Today's date and the current time of CurrentClock(), packed (its seconds are even).
PackedDateTime CurrentPackedTime();

// "MM-DD-YY" of a packed moment.
std::string FormatPostDate(PackedDateTime moment);
// "HH:MM:SS" of a packed moment.
std::string FormatPostTime(PackedDateTime moment);
// From the current time: kind 1 " HH:MM:SS", kind 2 "HH:MM"; any other kind an empty text.
std::string ClockString(int kind);
// The decimal number with a "0" in front when it has one digit.
std::string TwoDigits(int number);

// The day number of a date (day, month, four-digit year): the Julian day number minus 1,
// computed in floating point exactly as stored in KIVO.DAT. 1 January 2000 gives 2451544.
int32_t DayNumber(int day, int month, int year);

// Seconds since 1970-01-01 00:00 of the local clock, no time zone applied. A moment before 1970
// gives 0 and one past the 32-bit range gives 4294967295, rather than a wrapped value.
uint32_t UnixTime(int year, int month, int day, int hour, int minute, int second);

// Month "/" day "/" four-digit year without leading zeros (7 March 1996 gives "3/7/1996"): the
// form of the date of the last daily pass.
std::string RunDateString(int year, int month, int day);
// Today's date of CurrentClock() in that form.
std::string TodayRunDate();

// The number in the field of a "MM-DD-YY" date that starts at `start` and is `length`
// characters long (cut at the date's end): leading blanks skipped, then decimal digits to the
// field's end. A field that is blank, past the date's end or holds anything else counts as 0.
int DateFieldNumber(std::string_view date, size_t start, size_t length);

// 0 "Sunday" .. 6 "Saturday"; anything else "?????".
std::string DayName(int number);
// 1 "Jan" .. 12 "Dec"; anything else "???".
std::string MonthName(int number);

}  // namespace kivo
