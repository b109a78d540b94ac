// Committing several files at once, on the worker threads and in forked children: real
// failures of the kernel come back from whichever thread met them, in the order the files were
// given, and a child that inherited the threads' absence still commits.
#include "platform/commit_together.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

class CommitTogetherTest : public ::testing::Test {
 protected:
  CommitTogetherTest() : cwd_(tmp_.path()) { DisarmFileFaults(); }
  ~CommitTogetherTest() override { DisarmFileFaults(); }

  // `count` files with some bytes to commit; the one at `pipeAt` is a named pipe, whose commit
  // the kernel refuses (EINVAL: a write fault).
  std::vector<SharedFile> OpenFiles(size_t count, std::optional<size_t> pipeAt = std::nullopt) {
    std::vector<SharedFile> files(count);
    for (size_t i = 0; i < count; ++i) {
      const std::string name = "FILE" + std::to_string(next_++) + ".DAT";
      if (pipeAt == i) {
        EXPECT_EQ(mkfifo(name.c_str(), 0600), 0);
        EXPECT_EQ(SharedFile::Open(name, ShareMode::kReadWrite, files[i]), 0);
        continue;
      }
      EXPECT_EQ(SharedFile::Create(name, files[i]), 0);
      EXPECT_EQ(files[i].Write("some bytes", 10), 0);
    }
    return files;
  }

  static std::vector<SharedFile*> All(std::vector<SharedFile>& files) {
    std::vector<SharedFile*> all;
    for (SharedFile& f : files) all.push_back(&f);
    return all;
  }

  // Appends to every file and commits them together; answers the DOS error.
  static int AppendAndCommit(std::vector<SharedFile>& files) {
    for (SharedFile& f : files) {
      if (f.Write("more", 4) != 0) return -1;
    }
    return CommitTogether(All(files)).code();
  }

  test::TempDir tmp_;
  test::ScopedCwd cwd_;
  int next_ = 0;
};

TEST_F(CommitTogetherTest, RealFailuresAnswerInTheOrderGiven) {
  struct Case {
    size_t count;
    std::optional<size_t> pipeAt;
    uint64_t faultAt;  // the nth file fails the fault hook with ENOSPC (0: none)
    int expected;
  };
  const Case cases[] = {
      {6, std::nullopt, 0, 0}, {6, 4, 0, 29},  // a worker's failure
      {6, 4, 6, 29},                           // the pipe comes before the full disk
      {6, 4, 3, 39},                           // the full disk comes before the pipe
      {2, 0, 0, 29},                           // the first file fails
      {11, 10, 0, 29},  // more files than workers: the caller commits the rest
      {1, 0, 0, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " files, pipe at " << c.pipeAt.value_or(99)
                                    << ", fault at " << c.faultAt);
    std::vector<SharedFile> files = OpenFiles(c.count, c.pipeAt);
    ResetFileOpCounts();
    if (c.faultAt != 0) ArmFileFault(FileOp::kSync, c.faultAt, ENOSPC);
    EXPECT_EQ(CommitTogether(All(files)), c.expected);
    EXPECT_EQ(FileOpCount(FileOp::kSync), c.count);
    DisarmFileFaults();
    // Whatever failed before, the next commit of the same files answers as freshly.
    if (!c.pipeAt) {
      EXPECT_EQ(AppendAndCommit(files), 0);
    }
  }
}

// The engine and the tests fork: a child has none of its parent's worker threads, and its
// commits must neither wait for them nor share them with the parent. The grandchild checks a
// second generation.
TEST_F(CommitTogetherTest, ForkedChildrenCommit) {
  std::vector<SharedFile> files = OpenFiles(6);
  ASSERT_EQ(AppendAndCommit(files), 0);  // the parent's workers exist now

  auto inChild = [&](auto body) {
    const pid_t child = fork();
    if (child == 0) {
      alarm(120);  // a commit waiting for a worker that does not exist ends the child
      _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  };
  const int result = inChild([&] {
    for (int round = 0; round < 3; ++round) {
      if (AppendAndCommit(files) != 0) return 1;
    }
    const int grandchild = inChild([&] { return AppendAndCommit(files) == 0 ? 0 : 1; });
    return grandchild == 0 && AppendAndCommit(files) == 0 ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(AppendAndCommit(files), 0);  // and the parent's workers still answer
}

}  // namespace
}  // namespace kivo
