#include "platform/clock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/fake_time.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

// Probe mode of this test program: run with KIVO_CLOCK_PROBE set, it prints what the system
// clock says and exits before any test runs. The faketime test below uses it to see the clock
// through libfaketime.
const bool kProbed = [] {
  if (std::getenv("KIVO_CLOCK_PROBE") == nullptr) return false;
  const LocalDateTime t = SystemClock().Now();
  std::printf("%04d-%02d-%02d %02d:%02d:%02d.%02d dow=%d ticks=%u\n", t.year, t.month, t.day,
              t.hour, t.minute, t.second, t.hundredths, t.dayOfWeek, SystemClock().TimerTicks());
  std::fflush(stdout);
  _exit(0);
  return true;
}();

LocalDateTime At(int year, int month, int day, int hour, int minute, int second, int hundredths,
                 int dayOfWeek) {
  return LocalDateTime{year, month, day, hour, minute, second, hundredths, dayOfWeek};
}

void ExpectSame(const LocalDateTime& got, const LocalDateTime& want) {
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.month, want.month);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.hour, want.hour);
  EXPECT_EQ(got.minute, want.minute);
  EXPECT_EQ(got.second, want.second);
  EXPECT_EQ(got.hundredths, want.hundredths);
  EXPECT_EQ(got.dayOfWeek, want.dayOfWeek);
}

TEST(FakeClock, PauseAdvancesTheDateWithoutSleeping) {
  struct Case {
    LocalDateTime from;
    int64_t ms;
    LocalDateTime to;
  } cases[] = {
      {At(2023, 12, 31, 23, 59, 59, 95, 0), 100, At(2024, 1, 1, 0, 0, 0, 5, 1)},
      {At(2024, 2, 28, 12, 0, 0, 0, 3), 86'400'000, At(2024, 2, 29, 12, 0, 0, 0, 4)},
      {At(2023, 2, 28, 23, 0, 0, 0, 2), 3'600'000, At(2023, 3, 1, 0, 0, 0, 0, 3)},
      {At(2024, 3, 1, 8, 30, 0, 0, 5), 10 * 86'400'000LL + 150, At(2024, 3, 11, 8, 30, 0, 15, 1)},
      {At(2024, 3, 1, 8, 30, 0, 0, 5), -100, At(2024, 3, 1, 8, 30, 0, 0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    FakeClock clock(c.from);
    clock.Pause(std::chrono::milliseconds(c.ms));
    ExpectSame(clock.Now(), c.to);
    EXPECT_EQ(clock.pausedTotal().count(), c.ms > 0 ? c.ms : 0);
  }
}

TEST(FakeClock, TimerTicksCountFromMidnight) {
  struct Case {
    int hour, minute, second, hundredths;
    uint32_t ticks;
  } cases[] = {
      {0, 0, 0, 0, 0},           {0, 0, 1, 0, 18},  // about 18.2 a second
      {1, 0, 0, 0, 65543},                          // 0x1800B0 / 24
      {12, 0, 0, 0, 786520},                        // half the day
      {23, 59, 59, 99, 1573039},
  };
  for (const Case& c : cases) {
    FakeClock clock(At(2024, 5, 6, c.hour, c.minute, c.second, c.hundredths, 1));
    EXPECT_EQ(clock.TimerTicks(), c.ticks) << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST(Clock, ScopedClockInstallsAndRestores) {
  Clock* system = &SystemClock();
  EXPECT_EQ(&CurrentClock(), system);
  FakeClock outer(At(2001, 1, 1, 0, 0, 0, 0, 1));
  FakeClock inner(At(2002, 1, 1, 0, 0, 0, 0, 2));
  {
    ScopedClock a(outer);
    EXPECT_EQ(&CurrentClock(), &outer);
    {
      ScopedClock b(inner);
      CurrentClock().Pause(std::chrono::milliseconds(100));
      EXPECT_EQ(inner.pausedTotal().count(), 100);
    }
    EXPECT_EQ(&CurrentClock(), &outer);
  }
  EXPECT_EQ(&CurrentClock(), system);
}

// The system clock reads the time through the C library, so libfaketime sets it for the
// binaries of the end-to-end tests.
TEST(SystemClock, FollowsLibfaketime) {
  if (test::LibFaketimePath().empty()) {
    if (test::MissingPeersFail()) FAIL() << "libfaketime missing (scripts/setup installs it)";
    GTEST_SKIP() << "libfaketime missing";
  }
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  const std::string command = "TZ=UTC KIVO_CLOCK_PROBE=1 " +
                              test::FakeTimeShellPrefix("2001-02-03 04:05:06") + "'" +
                              std::string(self) + "'";
  FILE* probe = popen(command.c_str(), "r");
  ASSERT_NE(probe, nullptr);
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, probe) != nullptr;
  const int status = pclose(probe);
  ASSERT_TRUE(read);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // A frozen clock at 04:05:06 on a Saturday: 14706 seconds after midnight are 267744 ticks.
  EXPECT_EQ(std::string(line), "2001-02-03 04:05:06.00 dow=6 ticks=267744\n");
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// libfaketime names a shared object and a semaphore after each process id; a killed process
// leaves them, and a later process given the same id cannot start under the library. A child
// about to run a program removes the leftovers of its own id.
TEST(SystemClock, AChildRemovesLibfaketimeLeftoversOfItsProcessId) {
  const std::string pid = std::to_string(getpid());
  const std::string shm = "/dev/shm/faketime_shm_" + pid, sem = "/dev/shm/sem.faketime_sem_" + pid;
  test::WriteFileText(shm, "left by a killed run");
  test::WriteFileText(sem, "left by a killed run");
  test::RemoveFakeTimeLeftoversOfThisPid();
  EXPECT_FALSE(std::filesystem::exists(shm));
  EXPECT_FALSE(std::filesystem::exists(sem));
}

}  // namespace
}  // namespace kivo
