// The update lock against a peer process that holds it the way jamlib-based tossers and other
// Hudson writers do (a classic fcntl record lock): our save waits and then succeeds, or answers
// 5 when the lock outlasts the 150 retries, and leaves the base as it was. The pauses between
// retries go through a fake clock, so nothing here sleeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// A child process holding a classic write lock on [start, start + length) of a file until
// Release() (or destruction).
class PeerLock {
 public:
  PeerLock(const fs::path& file, off_t start, off_t length) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      const int fd = open(file.c_str(), O_RDWR);
      struct flock range {};
      range.l_type = F_WRLCK;
      range.l_whence = SEEK_SET;
      range.l_start = start;
      range.l_len = length;
      const char held = fd >= 0 && fcntl(fd, F_SETLK, &range) == 0 ? 'L' : 'F';
      (void)!write(fromChild[1], &held, 1);
      char command;
      (void)!read(toChild[0], &command, 1);  // any byte, or the parent going away
      _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    toChild_ = toChild[1];
    char held = 'F';
    (void)!read(fromChild[0], &held, 1);
    close(fromChild[0]);
    held_ = held == 'L';
  }
  ~PeerLock() { Release(); }

  bool held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    (void)!write(toChild_, "x", 1);
    close(toChild_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  bool held_ = false;
};

// A fake clock that lets the peer go after a number of lock retry pauses.
class ReleasingClock : public FakeClock {
 public:
  ReleasingClock(PeerLock& peer, int releaseAfter)
      : FakeClock(LocalDateTime{2024, 1, 2, 3, 4, 6, 0, 2}), peer_(peer), after_(releaseAfter) {}
  void Pause(std::chrono::milliseconds duration) override {
    FakeClock::Pause(duration);
    if (++pauses_ == after_) peer_.Release();
  }
  int pauses() const { return pauses_; }

 private:
  PeerLock& peer_;
  int after_;
  int pauses_ = 0;
};

Post LongPost() {
  Post post;
  post.lines = {std::string(6000, 'w')};  // through the temporary file for JAM
  return post;
}

class LockTest : public ::testing::Test {
 protected:
  LockTest() {
    MakeEmptyJamBase(JamBase());
    EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), 0);
  }
  fs::path JamBase() const { return tmp_.path() / "area"; }
  fs::path JamHeader() const { return tmp_.path() / "area.jhr"; }
  fs::path MsgInfo() const { return tmp_.path() / "MSGINFO.BBS"; }

  TempDir tmp_;
};

TEST_F(LockTest, JamSaveWaitsForThePeerThenSucceeds) {
  PeerLock peer(JamHeader(), 0, 1);
  ASSERT_TRUE(peer.held());
  ReleasingClock clock(peer, 3);
  ScopedClock scoped(clock);
  EXPECT_EQ(PostToArea(JamId(JamBase()), Post{}), 0);
  EXPECT_EQ(clock.pauses(), 3);
  readers::JamBase base = readers::ReadJamBase(JamBase());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.messages.size(), 1u);
}

TEST_F(LockTest, JamLockHeldBeyondTheRetriesAnswers5AndChangesNothing) {
  fs::path work = tmp_.path() / "cwd";
  fs::create_directory(work);
  ScopedCwd cwd(work);
  const auto before = SnapshotDir(tmp_.path());
  PeerLock peer(JamHeader(), 0, 1);
  ASSERT_TRUE(peer.held());
  FakeClock clock(LocalDateTime{2024, 1, 2, 3, 4, 6, 0, 2});
  ScopedClock scoped(clock);
  ResetFileOpCounts();
  EXPECT_EQ(PostToArea(JamId(JamBase()), LongPost()), msgbase::kLockRefused);
  EXPECT_EQ(FileOpCount(FileOp::kLock), 150u);
  EXPECT_TRUE(SnapshotDir(tmp_.path()) == before);
  EXPECT_TRUE(fs::is_empty(work)) << "the temporary file outlived the refused save";
}

TEST_F(LockTest, HudsonLockExcludesWritersOfByte406AndOfByte407) {
  const auto before = SnapshotDir(tmp_.path());
  for (off_t byte : {406, 407}) {
    SCOPED_TRACE("peer locks byte " + std::to_string(byte));
    PeerLock peer(MsgInfo(), byte, 1);
    ASSERT_TRUE(peer.held());
    FakeClock clock(LocalDateTime{});
    ScopedClock scoped(clock);
    ResetFileOpCounts();
    EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), msgbase::kLockRefused);
    EXPECT_EQ(FileOpCount(FileOp::kLock), 150u);
    EXPECT_TRUE(SnapshotDir(tmp_.path()) == before);
  }
  PeerLock unrelated(MsgInfo(), 408, 1);
  ASSERT_TRUE(unrelated.held());
  EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), 0);
}

TEST_F(LockTest, HudsonSaveWaitsForThePeerThenSucceeds) {
  PeerLock peer(MsgInfo(), 407, 1);
  ASSERT_TRUE(peer.held());
  ReleasingClock clock(peer, 5);
  ScopedClock scoped(clock);
  EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), 0);
  EXPECT_EQ(clock.pauses(), 5);
  readers::HudsonBase base = readers::ReadHudsonBase(tmp_.path());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.messages.size(), 2u);
}

TEST_F(LockTest, FileSystemWithoutLocksStillSaves) {
  // The kernel's "no locks here" is DOS's "file sharing not installed": the save proceeds.
  ScopedFileFault noLocks(FileOp::kLock, 1, ENOLCK, kFaultForever);
  EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), 0);
  EXPECT_EQ(PostToArea(JamId(JamBase()), Post{}), 0);
  EXPECT_EQ(readers::ReadHudsonBase(tmp_.path()).messages.size(), 2u);
  EXPECT_EQ(readers::ReadJamBase(JamBase()).messages.size(), 1u);
}

}  // namespace
}  // namespace kivo::test
