/*
 * Tests the date helpers: day numbers, Unix seconds, packed date-times, and the texts made from
 * them. Calendar results are compared with fixed values or as differences between two dates. The
 * test of the current time first installs a fake clock, so its results do not depend on the
 * machine's date.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace kivo {
namespace {

// The two 1582 dates are consecutive days: the calendar went from 4 to 15 October, so the count
// rises by 1 although the dates differ by 11.
TEST(DayNumber, IsTheJulianDayNumberMinusOne) {
  EXPECT_EQ(DayNumber(1, 1, 2000), 2451544);
  EXPECT_EQ(DayNumber(1, 1, 1970), 2440587);
  EXPECT_EQ(DayNumber(15, 10, 1582), 2299160);  // first day of the Gregorian calendar
  EXPECT_EQ(DayNumber(4, 10, 1582), 2299159);   // the Julian day before it
}

// Each row gives two dates and the days between them. 1900 is no leap year but 2000 is, so the
// century row is 100 * 365 + 24 = 36524.
TEST(DayNumber, DifferencesCountDaysAcrossMonthAndLeapYearEnds) {
  struct Case {
    int day1, month1, year1, day2, month2, year2, days;
  } cases[] = {
      {28, 2, 1994, 1, 3, 1994, 1},  {28, 2, 1996, 1, 3, 1996, 2},    {28, 2, 1900, 1, 3, 1900, 1},
      {28, 2, 2000, 1, 3, 2000, 2},  {31, 12, 1999, 1, 1, 2000, 1},   {1, 1, 1999, 1, 1, 2000, 365},
      {1, 1, 1996, 1, 1, 1997, 366}, {1, 1, 1900, 1, 1, 2000, 36524}, {30, 4, 2023, 1, 5, 2023, 1},
      {1, 3, 2024, 1, 3, 2025, 365},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumber(c.day2, c.month2, c.year2) - DayNumber(c.day1, c.month1, c.year1), c.days)
        << c.day1 << "." << c.month1 << "." << c.year1;
  }
}

TEST(UnixTime, CountsSecondsFrom1970) {
  EXPECT_EQ(UnixTime(1970, 1, 1, 0, 0, 0), 0u);
  EXPECT_EQ(UnixTime(2000, 1, 1, 0, 0, 0), 946684800u);
  EXPECT_EQ(UnixTime(1996, 2, 29, 13, 45, 30), 825601530u);
  EXPECT_EQ(UnixTime(2038, 1, 19, 3, 14, 8), 2147483648u);  // past the signed range
  EXPECT_EQ(UnixTime(1969, 12, 31, 23, 59, 59), 0u);        // before 1970: the range's start
}

TEST(PackedTime, FormatsHeaderDateAndTime) {
  EXPECT_EQ(FormatPostDate(PackDateTime(1994, 3, 5, 0, 0, 0)), "03-05-94");
  EXPECT_EQ(FormatPostDate(PackDateTime(2001, 3, 5, 0, 0, 0)), "03-05-01");
  EXPECT_EQ(FormatPostDate(PackDateTime(2000, 12, 31, 0, 0, 0)), "12-31-00");
  // Packing drops the odd second, so 9 comes back as 8.
  EXPECT_EQ(FormatPostTime(PackDateTime(2001, 3, 5, 7, 8, 9)), "07:08:08");  // even seconds
  EXPECT_EQ(FormatPostTime(PackDateTime(2001, 3, 5, 23, 59, 58)), "23:59:58");
}

TEST(PackedTime, TakesTheClocksMoment) {
  FakeClock clock(
      LocalDateTime{.year = 2024, .month = 2, .day = 29, .hour = 18, .minute = 4, .second = 7});
  // The fake must be installed before the calls below, which read the current time. It is declared
  // first and so outlives this scope object.
  ScopedClock scoped(clock);
  PackedDateTime now = CurrentPackedTime();
  EXPECT_EQ(now, PackDateTime(2024, 2, 29, 18, 4, 6));
  EXPECT_EQ(FormatPostDate(now), "02-29-24");
  // The clock text keeps second 7, while the packed value above holds 6.
  EXPECT_EQ(ClockString(1), " 18:04:07");
  EXPECT_EQ(ClockString(2), "18:04");
  EXPECT_EQ(ClockString(3), "");
  EXPECT_EQ(TodayRunDate(), "2/29/2024");
}

TEST(DateTexts, NamesAndTwoDigits) {
  EXPECT_EQ(DayName(0), "Sunday");
  EXPECT_EQ(DayName(6), "Saturday");
  EXPECT_EQ(DayName(7), "?????");
  EXPECT_EQ(DayName(-1), "?????");
  EXPECT_EQ(MonthName(1), "Jan");
  EXPECT_EQ(MonthName(12), "Dec");
  EXPECT_EQ(MonthName(0), "???");
  EXPECT_EQ(MonthName(13), "???");
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(42), "42");
  EXPECT_EQ(TwoDigits(123), "123");
  EXPECT_EQ(RunDateString(1996, 3, 7), "3/7/1996");
}

}  // namespace
}  // namespace kivo
