// The run lock across real processes: a run waits for the holder, sees who it is, and goes on
// as soon as the holder is gone, also when the holder was killed.
#include "platform/run_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

// A child process that takes the run lock as `holder` and keeps it until it is killed.
class LockingChild {
 public:
  LockingChild(const std::string& lockPath, const std::string& holder) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      RunLock lock;
      const bool ok = lock.Acquire(lockPath, holder, nullptr).ok();
      const char byte = ok ? 'y' : 'n';
      (void)!write(ready[1], &byte, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    held_ = read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }
  ~LockingChild() { Kill(); }

  bool held() const { return held_; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// Kills the holder at the nth poll pause, as a power cut or `kill -9` would end a run.
class KillingClock : public FakeClock {
 public:
  KillingClock(LockingChild& child, int killAt) : FakeClock({}), child_(child), killAt_(killAt) {}
  void Pause(std::chrono::milliseconds duration) override {
    FakeClock::Pause(duration);
    if (++pauses_ == killAt_) child_.Kill();
  }
  int pauses() const { return pauses_; }

 private:
  LockingChild& child_;
  int killAt_;
  int pauses_ = 0;
};

TEST(RunLock, WaitsForAHolderThatIsKilledAndSaysWhoItWaitsFor) {
  test::TempDir tmp;
  const std::string path = (tmp / "KIVO.LCK").string();
  LockingChild child(path, "node 2 since 12-21-26 04:40:00");
  ASSERT_TRUE(child.held());

  KillingClock clock(child, 3);
  ScopedClock scoped(clock);
  std::vector<std::string> seen;
  RunLock lock;
  ASSERT_EQ(
      lock.Acquire(path, "node 5", [&](std::string_view holder) { seen.emplace_back(holder); }), 0);
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(clock.pauses(), 3);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "node 2 since 12-21-26 04:40:00");
  EXPECT_EQ(RunLockHolder(path), "node 5");
}

TEST(RunLock, ReleaseLetsTheNextRunInAndTheFileStays) {
  test::TempDir tmp;
  const std::string path = (tmp / "KIVO.LCK").string();
  {
    RunLock lock;
    ASSERT_EQ(lock.Acquire(path, "node 1", nullptr), 0);
    lock.Release();
    EXPECT_FALSE(lock.held());
    LockingChild next(path, "node 2");
    EXPECT_TRUE(next.held());
  }
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(RunLock, AMissingDirectoryIsReportedNotWaitedFor) {
  test::TempDir tmp;
  RunLock lock;
  EXPECT_EQ(lock.Acquire((tmp / "NOPE" / "KIVO.LCK").string(), "node 1", nullptr), 3);
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace kivo
