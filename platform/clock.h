// The one clock: date, time, day of week, timer ticks, and the fixed pauses.
//
// Code asks CurrentClock(); tests install a FakeClock with ScopedClock so that pauses take
// no time and the date is what the test says. End-to-end tests run the binaries under
// libfaketime instead.
#pragma once

#include <chrono>
#include <cstdint>

namespace kivo {

struct LocalDateTime {
  int year = 1980;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  int dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time.
  virtual LocalDateTime Now() = 0;
  // Pauses for `duration` (a fixed pause of the system, such as a lock retry).
  virtual void Pause(std::chrono::milliseconds duration) = 0;
  // BIOS-style timer ticks since midnight (about 18.2 a second).
  virtual uint32_t TimerTicks() = 0;
};

// The host's clock in local time (through the C library, so libfaketime applies); Pause sleeps.
Clock& SystemClock();
// The clock the system uses: the innermost ScopedClock's, else SystemClock().
Clock& CurrentClock();

// A clock a test sets: Now() answers the set moment, Pause() advances it without sleeping and
// adds to pausedTotal() (across midnight the date and the day of week move on with it);
// TimerTicks() answers the ticks of the set moment.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalDateTime now) : now_(now) {}
  LocalDateTime Now() override { return now_; }
  void Pause(std::chrono::milliseconds duration) override;
  uint32_t TimerTicks() override;
  void Set(LocalDateTime now) { now_ = now; }
  std::chrono::milliseconds pausedTotal() const { return paused_; }

 private:
  LocalDateTime now_;
  std::chrono::milliseconds paused_{0};
};

// Installs `clock` as CurrentClock() for the lifetime of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace kivo
