/*
 * Converts dates and clock times between plain numbers, packed DOS words, day counts and display
 * text. PackDateTime builds a packed moment, and the small shift-and-mask helpers take it apart
 * for the two post formatters. Functions about the present take a single reading of
 * CurrentClock(), so their parts belong to the same instant. Two day counts live side by side:
 * UnixTime rests on the integer JulianDayNumber, DayNumber on its own floating-point formula,
 * which gives one less for modern dates, so neither can stand in for the other.
 */
#include "common/dates.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace kivo {

namespace {
int PackedYear(PackedDateTime m) { return 1980 + static_cast<int>(m >> 25); }
int PackedMonth(PackedDateTime m) { return static_cast<int>((m >> 21) & 0x0F); }
int PackedDay(PackedDateTime m) { return static_cast<int>((m >> 16) & 0x1F); }
int PackedHour(PackedDateTime m) { return static_cast<int>((m >> 11) & 0x1F); }
int PackedMinute(PackedDateTime m) { return static_cast<int>((m >> 5) & 0x3F); }
int PackedSecond(PackedDateTime m) { return static_cast<int>(m & 0x1F) * 2; }

// The proleptic Gregorian Julian day number of a date (2440588 for 1970-01-01).
int64_t JulianDayNumber(int year, int month, int day) {
  // January and February count as months 10 and 11 of the previous year, which puts the leap day
  // at the year's end. For 1970-01-01, a = 1, y = 6769 and m = 10, and the sum is 1 + 306 +
  // 2470685 + 1692 - 67 + 16 - 32045 = 2440588.
  int64_t a = (14 - month) / 12;
  int64_t y = static_cast<int64_t>(year) + 4800 - a;
  int64_t m = month + 12 * a - 3;
  // The usual integer formula; its divisions are floor divisions while y is positive, that is
  // for every year after 4801 BC.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}
}  // namespace

PackedDateTime PackDateTime(int year, int month, int day, int hour, int minute, int second) {
  uint32_t y = static_cast<uint32_t>(std::clamp(year - 1980, 0, 127));
  // Only the year is clamped; the other parts are masked so that an oversized one cannot spill
  // into its neighbour, and month 17 would be stored as 1. 7 March 1996 gives 16 * 512 + 3 * 32 +
  // 7 = 8295.
  uint32_t date =
      (y << 9) | ((static_cast<uint32_t>(month) & 0x0F) << 5) | (static_cast<uint32_t>(day) & 0x1F);
  uint32_t time = ((static_cast<uint32_t>(hour) & 0x1F) << 11) |
                  ((static_cast<uint32_t>(minute) & 0x3F) << 5) |
                  ((static_cast<uint32_t>(second) / 2) & 0x1F);
  return (date << 16) | time;
}

PackedDateTime CurrentPackedTime() {
  LocalDateTime now = CurrentClock().Now();
  return PackDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

std::string FormatPostDate(PackedDateTime moment) {
  return TwoDigits(PackedMonth(moment)) + "-" + TwoDigits(PackedDay(moment)) + "-" +
         TwoDigits(PackedYear(moment) % 100);
}

std::string FormatPostTime(PackedDateTime moment) {
  return TwoDigits(PackedHour(moment)) + ":" + TwoDigits(PackedMinute(moment)) + ":" +
         TwoDigits(PackedSecond(moment));
}

std::string ClockString(int kind) {
  LocalDateTime now = CurrentClock().Now();
  switch (kind) {
    case 1:
      return " " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
    case 2:
      return TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
    default:
      return "";
  }
}

std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  return text.size() == 1 ? "0" + text : text;
}

int32_t DayNumber(int day, int month, int year) {
  // 1 January 2000 becomes month 13 of 1999: b = 2 - 19 + 4 = -13, first = 1721410, second =
  // 730134, together 2451544.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  double b = 0;
  // The Gregorian century correction applies from 15 October 1582; earlier dates keep b = 0 and
  // count as Julian ones.
  if (static_cast<int64_t>(year) * 10000 + month * 100 + day >= 15821015) {
    int a = year / 100;
    b = 2 - a + a / 4;
  }
  // std::trunc cuts toward zero, so years below 1 need the 0.75 to round down: year -1 gives -366,
  // not -365.
  double c = year <= 0 ? 0.75 : 0;
  double first = std::trunc(b + day + 30.6001 * (month + 1) + 1720994);
  double second = std::trunc(365.25 * year - c);
  // Only absurd years leave the 32-bit range; they get its nearest end instead of a wrapped value.
  return static_cast<int32_t>(std::clamp(first + second, double{INT32_MIN}, double{INT32_MAX}));
}

uint32_t UnixTime(int year, int month, int day, int hour, int minute, int second) {
  int64_t seconds = (JulianDayNumber(year, month, day) - 2440588) * 86400 +
                    static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

std::string RunDateString(int year, int month, int day) {
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

std::string TodayRunDate() {
  LocalDateTime now = CurrentClock().Now();
  return RunDateString(now.year, now.month, now.day);
}

std::string DayName(int number) {
  static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
  return number >= 0 && number <= 6 ? kNames[number] : "?????";
}

std::string MonthName(int number) {
  static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return number >= 1 && number <= 12 ? kNames[number - 1] : "???";
}

int DateFieldNumber(std::string_view date, size_t start, size_t length) {
  // Must precede substr, which throws when start lies beyond the end.
  if (start >= date.size()) return 0;
  const std::string_view field = date.substr(start, length);
  size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  int value = 0;
  for (; i < field.size(); ++i) {
    // A blank after the first digit also ends here, so "7 " counts as 0 while " 7" gives 7.
    if (field[i] < '0' || field[i] > '9') return 0;
    value = value * 10 + (field[i] - '0');
  }
  return value;
}

}  // namespace kivo
