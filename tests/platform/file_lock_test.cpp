// Byte-range locks across real processes: a forked child holds or probes a lock with its own
// descriptor, either an OFD lock like ours or a classic POSIX record lock like the jamlib-based
// tossers take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/shared_file.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::LockHolder;
using test::LockKind;
using test::RawLock;
using test::ReleasingClock;

// Runs in a child process: true when another process could lock the range right now.
bool OtherProcessCanLock(const std::string& path, LockKind kind, off_t start, off_t length) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    _exit(fd >= 0 && RawLock(fd, kind, start, length) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class FileLockTest : public ::testing::TestWithParam<LockKind> {
 protected:
  FileLockTest() : path_((tmp_ / "MSGINFO.BBS").string()) {
    test::WriteFileText(path_, std::string(1024, '\0'));
    DisarmFileFaults();
  }
  ~FileLockTest() override { DisarmFileFaults(); }

  SharedFile OpenBase() {
    SharedFile file;
    EXPECT_EQ(SharedFile::Open(path_, ShareMode::kReadWrite, file), 0);
    return file;
  }

  test::TempDir tmp_;
  std::string path_;
  FakeClock clock_{LocalDateTime{}};
  ScopedClock scoped_{clock_};
};

TEST_P(FileLockTest, HeldLockIsRetriedThenRefused) {
  LockHolder holder(path_, GetParam(), 406, 1);
  ASSERT_TRUE(holder.held());
  SharedFile file = OpenBase();
  ResetFileOpCounts();
  EXPECT_EQ(file.Lock(406, 2), 33);
  EXPECT_EQ(FileOpCount(FileOp::kLock), 150u);
  EXPECT_EQ(clock_.pausedTotal(), 150 * kLockRetryDelay);
  EXPECT_EQ(file.TryLock(406, 1), 33);
}

TEST_P(FileLockTest, LockReleasedDuringRetriesIsTaken) {
  LockHolder holder(path_, GetParam(), 406, 2);
  ASSERT_TRUE(holder.held());
  ReleasingClock clock(holder, 3);
  ScopedClock scoped(clock);
  SharedFile file = OpenBase();
  ResetFileOpCounts();
  EXPECT_EQ(file.Lock(406, 2), 0);
  EXPECT_EQ(clock.pauses(), 3);
  EXPECT_EQ(FileOpCount(FileOp::kLock), 4u);
  EXPECT_FALSE(OtherProcessCanLock(path_, GetParam(), 407, 1));
}

TEST_P(FileLockTest, DifferentBytesDoNotConflict) {
  LockHolder holder(path_, GetParam(), 407, 1);
  ASSERT_TRUE(holder.held());
  SharedFile file = OpenBase();
  ResetFileOpCounts();
  EXPECT_EQ(file.Lock(406, 1), 0);
  EXPECT_EQ(FileOpCount(FileOp::kLock), 1u);
  EXPECT_EQ(file.Lock(0, 1), 0);
  EXPECT_EQ(file.TryLock(406, 2), 33);  // reaches into the other's byte
  EXPECT_EQ(clock_.pausedTotal().count(), 0);
}

TEST_P(FileLockTest, OurLockExcludesOthersUntilUnlocked) {
  SharedFile file = OpenBase();
  ASSERT_EQ(file.Lock(406, 2), 0);
  EXPECT_FALSE(OtherProcessCanLock(path_, GetParam(), 407, 1));
  EXPECT_TRUE(OtherProcessCanLock(path_, GetParam(), 408, 1));
  ASSERT_EQ(file.Unlock(406, 2), 0);
  EXPECT_TRUE(OtherProcessCanLock(path_, GetParam(), 406, 2));
  ASSERT_EQ(file.Lock(406, 2), 0);
  ASSERT_EQ(file.Close(), 0);  // closing the locking handle releases its lock
  EXPECT_TRUE(OtherProcessCanLock(path_, GetParam(), 406, 2));
}

INSTANTIATE_TEST_SUITE_P(Peers, FileLockTest, ::testing::Values(LockKind::kOfd, LockKind::kClassic),
                         [](const auto& test) {
                           return std::string(test::LockKindName(test.param));
                         });

class OwnLockTest : public FileLockTest {};

// The reason for OFD locks: with classic locks, closing any descriptor of the file in this
// process would drop the lock taken through another.
TEST_F(OwnLockTest, ClosingAnotherHandleKeepsTheLock) {
  SharedFile file = OpenBase();
  ASSERT_EQ(file.Lock(406, 1), 0);
  {
    SharedFile other = OpenBase();
    size_t got = 0;
    char byte;
    EXPECT_EQ(other.Read(&byte, 1, got), 0);
    // A second handle is a second open file description: it is excluded like another process.
    EXPECT_EQ(other.TryLock(406, 1), 33);
    EXPECT_EQ(other.Close(), 0);
  }
  EXPECT_FALSE(OtherProcessCanLock(path_, LockKind::kOfd, 406, 1));
  EXPECT_FALSE(OtherProcessCanLock(path_, LockKind::kClassic, 406, 1));
  // The holder itself is not excluded: locking again through the same handle succeeds.
  EXPECT_EQ(file.TryLock(406, 1), 0);
}

// The kernel's "no locks here" answers count as success, as DOS's "file sharing not installed";
// other errors are answered at once.
TEST_F(OwnLockTest, LockErrorsOtherThanRefusal) {
  struct Case {
    int err;
    uint16_t result;
  } cases[] = {{EINVAL, 0}, {ENOLCK, 0}, {EBADF, 6}, {EIO, 30}};
  SharedFile file = OpenBase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    ArmFileFault(FileOp::kAny, 1, c.err, kFaultForever);
    EXPECT_EQ(file.Lock(406, 1), c.result);
    EXPECT_EQ(FileOpCount(FileOp::kLock), 1u);
    EXPECT_EQ(file.Unlock(406, 1), c.result);
    EXPECT_EQ(clock_.pausedTotal().count(), 0);
  }
  DisarmFileFaults();
  EXPECT_TRUE(OtherProcessCanLock(path_, LockKind::kOfd, 406, 1));  // nothing was locked

  SharedFile closed;
  EXPECT_EQ(closed.Lock(406, 1), 6);
  EXPECT_EQ(closed.Unlock(406, 1), 6);
}

}  // namespace
}  // namespace kivo
