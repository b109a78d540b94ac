#include "platform/clock.h"

#include <time.h>

#include <thread>

namespace kivo {

namespace {

// The BIOS timer counts 0x1800B0 ticks from midnight to midnight (about 18.2065 a second) and
// starts again at 0.
constexpr uint64_t kTicksPerDay = 0x1800B0;
constexpr uint64_t kMillisecondsPerDay = 24ull * 60 * 60 * 1000;

uint64_t MillisecondsSinceMidnight(const LocalDateTime& t) {
  const int64_t ms =
      ((static_cast<int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
  if (ms < 0) return 0;
  return static_cast<uint64_t>(ms) % kMillisecondsPerDay;
}

uint32_t TicksAt(const LocalDateTime& t) {
  return static_cast<uint32_t>(MillisecondsSinceMidnight(t) * kTicksPerDay / kMillisecondsPerDay);
}

// The system's clock. It reads the time through clock_gettime and localtime_r and sleeps
// through the C++ library, so libfaketime moves it like any other program's clock.
class RealClock : public Clock {
 public:
  LocalDateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    t.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
    t.dayOfWeek = local.tm_wday;
    return t;
  }

  void Pause(std::chrono::milliseconds duration) override {
    if (duration.count() > 0) std::this_thread::sleep_for(duration);
  }

  uint32_t TimerTicks() override { return TicksAt(Now()); }
};

Clock* g_current = nullptr;

// Moves `t` on by `days` calendar days, keeping its time of day and the day of week in step.
void AdvanceDays(LocalDateTime& t, uint64_t days) {
  if (days == 0) return;
  using namespace std::chrono;
  t.dayOfWeek = static_cast<int>((static_cast<uint64_t>(t.dayOfWeek) % 7 + days % 7) % 7);
  const sys_days from{year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                     day{static_cast<unsigned>(t.day)}}};
  const year_month_day to{from + std::chrono::days{static_cast<int64_t>(days)}};
  t.year = static_cast<int>(to.year());
  t.month = static_cast<int>(static_cast<unsigned>(to.month()));
  t.day = static_cast<int>(static_cast<unsigned>(to.day()));
}

}  // namespace

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

Clock& CurrentClock() { return g_current != nullptr ? *g_current : SystemClock(); }

void FakeClock::Pause(std::chrono::milliseconds duration) {
  if (duration.count() <= 0) return;
  paused_ += duration;
  // Advance the set moment; hundredths are the finest step the clock shows.
  const uint64_t ms = MillisecondsSinceMidnight(now_) + static_cast<uint64_t>(duration.count());
  const uint64_t inDay = ms % kMillisecondsPerDay;
  now_.hour = static_cast<int>(inDay / 3'600'000);
  now_.minute = static_cast<int>(inDay / 60'000 % 60);
  now_.second = static_cast<int>(inDay / 1000 % 60);
  now_.hundredths = static_cast<int>(inDay / 10 % 100);
  AdvanceDays(now_, ms / kMillisecondsPerDay);
}

uint32_t FakeClock::TimerTicks() { return TicksAt(now_); }

ScopedClock::ScopedClock(Clock& clock) : previous_(g_current) { g_current = &clock; }

ScopedClock::~ScopedClock() { g_current = previous_; }

}  // namespace kivo
