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
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// The moment the fake clock of a test that lets the peer go stands at.
constexpr LocalDateTime kPeerClockStart{2024, 1, 2, 3, 4, 6, 0, 2};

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
  LockHolder peer(JamHeader(), LockKind::kClassic, 0, 1);
  ASSERT_TRUE(peer.held());
  ReleasingClock clock(peer, 3, kPeerClockStart);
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
  LockHolder peer(JamHeader(), LockKind::kClassic, 0, 1);
  ASSERT_TRUE(peer.held());
  FakeClock clock(LocalDateTime{2024, 1, 2, 3, 4, 6, 0, 2});
  ScopedClock scoped(clock);
  ResetFileOpCounts();
  EXPECT_EQ(PostToArea(JamId(JamBase()), LongPost()), msgbase::kLockRefused);
  // 150 tries of the base's lock, and the one lock the long text's temporary file takes.
  EXPECT_EQ(FileOpCount(FileOp::kLock), 151u);
  EXPECT_TRUE(SnapshotDir(tmp_.path()) == before);
  EXPECT_TRUE(fs::is_empty(work)) << "the temporary file outlived the refused save";
}

TEST_F(LockTest, HudsonLockExcludesWritersOfByte406AndOfByte407) {
  const auto before = SnapshotDir(tmp_.path());
  for (off_t byte : {406, 407}) {
    SCOPED_TRACE("peer locks byte " + std::to_string(byte));
    LockHolder peer(MsgInfo(), LockKind::kClassic, byte, 1);
    ASSERT_TRUE(peer.held());
    FakeClock clock(LocalDateTime{});
    ScopedClock scoped(clock);
    ResetFileOpCounts();
    EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), msgbase::kLockRefused);
    EXPECT_EQ(FileOpCount(FileOp::kLock), 150u);
    EXPECT_TRUE(SnapshotDir(tmp_.path()) == before);
  }
  LockHolder unrelated(MsgInfo(), LockKind::kClassic, 408, 1);
  ASSERT_TRUE(unrelated.held());
  EXPECT_EQ(PostToArea(HudsonId(1, tmp_.path()), Post{}), 0);
}

TEST_F(LockTest, HudsonSaveWaitsForThePeerThenSucceeds) {
  LockHolder peer(MsgInfo(), LockKind::kClassic, 407, 1);
  ASSERT_TRUE(peer.held());
  ReleasingClock clock(peer, 5, kPeerClockStart);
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
