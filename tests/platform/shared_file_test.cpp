#include "platform/shared_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commit_together.h"
#include "platform/file_faults.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

class SharedFileTest : public ::testing::Test {
 protected:
  SharedFileTest() : cwd_(tmp_.path()) { DisarmFileFaults(); }
  ~SharedFileTest() override { DisarmFileFaults(); }

  std::string Read(SharedFile& file, size_t size) {
    std::string bytes(size, '\0');
    size_t got = 0;
    EXPECT_EQ(file.Read(bytes.data(), size, got), 0);
    bytes.resize(got);
    return bytes;
  }

  test::TempDir tmp_;
  test::ScopedCwd cwd_;
};

TEST_F(SharedFileTest, CreateWriteSeekReadTruncate) {
  SharedFile file;
  ASSERT_EQ(SharedFile::Create("Data.Bin", file), 0);
  EXPECT_EQ(file.hostPath(), "Data.Bin");
  ASSERT_EQ(file.Write("hello world", 11), 0);
  EXPECT_EQ(file.Position(), 11u);
  EXPECT_EQ(file.Size(), 11);
  ASSERT_EQ(file.Seek(6), 0);
  EXPECT_EQ(Read(file, 100), "world");  // fewer bytes at the end of the file is no error
  EXPECT_EQ(Read(file, 10), "");
  ASSERT_EQ(file.Truncate(5), 0);
  EXPECT_EQ(file.Size(), 5);
  ASSERT_EQ(file.Commit(), 0);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.Close(), 6);
  EXPECT_EQ(file.Commit(), 6);

  // The existing file is found in any case; read-only handles refuse writes.
  ASSERT_EQ(SharedFile::Open("DATA.BIN", ShareMode::kReadOnly, file), 0);
  EXPECT_EQ(Read(file, 100), "hello");
  EXPECT_NE(file.Write("x", 1), 0);
  // CreateNew leaves an existing file alone (in any case) and makes a missing one.
  EXPECT_EQ(SharedFile::CreateNew("DATA.BIN", file), 80);
  EXPECT_EQ(test::ReadFileText(tmp_ / "Data.Bin"), "hello");
  ASSERT_EQ(SharedFile::CreateNew("Other.Bin", file), 0);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_TRUE(fs::exists(tmp_ / "Other.Bin"));
  // Create empties an existing file.
  ASSERT_EQ(SharedFile::Create("data.bin", file), 0);
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(test::ReadFileText(tmp_ / "Data.Bin"), "");
}

TEST_F(SharedFileTest, OpenFailuresAnswerDosErrors) {
  fs::create_directory(tmp_ / "dir");
  test::ScopedEnv drives("KIVO_DRIVES", "C=" + tmp_.path().string());
  struct Case {
    const char* path;
    ShareMode mode;
    uint16_t error;
  } cases[] = {
      {"MISSING.DAT", ShareMode::kReadWrite, 2},
      {"NODIR\\FILE.DAT", ShareMode::kReadWrite, 3},
      {"Q:\\FILE.DAT", ShareMode::kReadOnly, 15},
      {"C:\\DIR", ShareMode::kReadOnly, 5},  // a directory is no file
      {"DIR", ShareMode::kReadWrite, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SharedFile file;
    EXPECT_EQ(SharedFile::Open(c.path, c.mode, file), c.error);
    EXPECT_FALSE(file.isOpen());
  }
  SharedFile file;
  EXPECT_EQ(SharedFile::Create("NODIR\\NEW.DAT", file), 3);
  size_t got = 1;
  char byte;
  EXPECT_EQ(file.Read(&byte, 1, got), 6);  // a file that is not open
  EXPECT_EQ(got, 0u);
}

// Opens, reads and writes are retried while the answer is "access denied" and only then.
TEST_F(SharedFileTest, RetriesWhileAccessIsDenied) {
  struct Case {
    FileOp op;
    int err;
    uint64_t times;
    uint16_t result;
    uint64_t tries;
  } cases[] = {
      {FileOp::kOpen, EACCES, 3, 0, 4},
      {FileOp::kOpen, EACCES, kFaultForever, 5, 150},
      {FileOp::kOpen, EIO, 1, 30, 1},
      {FileOp::kRead, EACCES, 5, 0, 6},
      {FileOp::kRead, EPERM, kFaultForever, 5, 150},
      {FileOp::kWrite, EACCES, 2, 0, 3},
      {FileOp::kWrite, EACCES, kFaultForever, 5, 150},
      {FileOp::kWrite, EIO, 1, 29, 1},  // a write fault, not a read fault
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "op " << static_cast<int>(c.op) << " errno " << c.err << " times " << c.times);
    test::WriteFileText(tmp_ / "FILE.DAT", "0123456789");
    SharedFile file;
    if (c.op != FileOp::kOpen) {
      ASSERT_EQ(SharedFile::Open("FILE.DAT", ShareMode::kReadWrite, file), 0);
    }
    ScopedFileFault fault(c.op, 1, c.err, c.times);
    ResultCode rc;
    std::string read(4, '\0');
    size_t got = 0;
    switch (c.op) {
      case FileOp::kOpen:
        rc = SharedFile::Open("FILE.DAT", ShareMode::kReadWrite, file);
        EXPECT_EQ(file.isOpen(), rc.ok());
        break;
      case FileOp::kRead:
        rc = file.Read(read.data(), read.size(), got);
        if (rc.ok()) {
          EXPECT_EQ(read, "0123");
        }
        break;
      default:
        rc = file.Write("abcd", 4);
        if (rc.ok()) {
          EXPECT_EQ(test::ReadFileText(tmp_ / "FILE.DAT"), "abcd456789");
        }
        break;
    }
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(FileOpCount(c.op), c.tries);
  }
}

TEST_F(SharedFileTest, FullDiskIsError39) {
  SharedFile file;
  ASSERT_EQ(SharedFile::Create("FULL.DAT", file), 0);
  {
    ScopedFileFault fault(FileOp::kWrite, 1, ENOSPC);
    EXPECT_EQ(file.Write("abc", 3), 39);
  }
  EXPECT_EQ(file.Write("abc", 3), 0);

  // For real: a file size limit cuts the write short, then refuses the rest. The child reports
  // the result as its exit status.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(200);
    SharedFile big;
    if (!SharedFile::Create("LIMIT.DAT", big).ok()) _exit(201);
    std::vector<char> block(4096, 'x');
    const ResultCode rc = big.Write(block.data(), block.size());
    _exit(rc.code());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 39);
  EXPECT_EQ(fs::file_size(tmp_ / "LIMIT.DAT"), 1000u);
}

TEST_F(SharedFileTest, FaultHookCountsAndFiresDeterministically) {
  SharedFile file;
  ASSERT_EQ(SharedFile::Create("F.DAT", file), 0);
  // The third operation of any kind fails, once.
  ArmFileFault(FileOp::kAny, 3, EIO);
  EXPECT_EQ(file.Write("a", 1), 0);
  EXPECT_EQ(file.Commit(), 0);
  EXPECT_EQ(file.Truncate(0), 29);  // a write fault
  EXPECT_EQ(file.Truncate(0), 0);
  EXPECT_EQ(FileFaultsFired(), 1u);
  EXPECT_EQ(FileOpCount(FileOp::kAny), 4u);
  EXPECT_EQ(FileOpCount(FileOp::kTruncate), 2u);
  // A failed commit answers its write fault, and so does a failed close, which still releases
  // the handle.
  ArmFileFault(FileOp::kSync, 1, EIO);
  EXPECT_EQ(file.Commit(), 29);
  ArmFileFault(FileOp::kClose, 1, EIO);
  EXPECT_EQ(file.Close(), 29);
  EXPECT_FALSE(file.isOpen());
  DisarmFileFaults();
  EXPECT_EQ(FileOpCount(FileOp::kAny), 0u);
  ArmFileFault(FileOp::kOpen, 0, EIO);  // arms nothing
  EXPECT_EQ(SharedFile::Open("F.DAT", ShareMode::kReadOnly, file), 0);
  EXPECT_EQ(FileFaultsFired(), 0u);
  DisarmFileFaults();
}

// Several files committed at once answer as their commits one by one would: 0 when every one
// is on disk, else the first failure in the order given, every file passing the fault hook.
TEST_F(SharedFileTest, CommitTogetherAnswersTheFirstFailureInOrder) {
  std::vector<SharedFile> files(3);
  for (size_t i = 0; i < files.size(); ++i) {
    ASSERT_EQ(SharedFile::Create("F" + std::to_string(i) + ".DAT", files[i]), 0);
    ASSERT_EQ(files[i].Write("data", 4), 0);
  }
  std::vector<SharedFile*> all;
  for (SharedFile& f : files) all.push_back(&f);
  ResetFileOpCounts();
  EXPECT_EQ(CommitTogether(all), 0);
  EXPECT_EQ(FileOpCount(FileOp::kSync), 3u);
  {
    ScopedFileFault fault(FileOp::kSync, 2, ENOSPC);
    EXPECT_EQ(CommitTogether(all), 39);
    EXPECT_EQ(FileOpCount(FileOp::kSync), 3u);  // the others were committed all the same
  }
  {
    ScopedFileFault fault(FileOp::kSync, 3, EIO, kFaultForever);
    (void)files[0].Close();
    EXPECT_EQ(CommitTogether(all), 6);  // the closed one comes first
  }
  EXPECT_EQ(CommitTogether(std::span<SharedFile* const>(all).subspan(1)), 0);
}

TEST_F(SharedFileTest, FileAndDirectoryHelpers) {
  EXPECT_TRUE(MakeDirectoryPath("Msg\\Jam\\Areas\\"));
  EXPECT_TRUE(fs::is_directory(tmp_ / "Msg" / "Jam" / "Areas"));
  // Existing directories are found in any case; the new one takes the case given.
  EXPECT_TRUE(MakeDirectoryPath("MSG/jam/New"));
  EXPECT_TRUE(fs::is_directory(tmp_ / "Msg" / "Jam" / "New"));
  EXPECT_TRUE(DirectoryExists("msg\\JAM"));
  test::WriteFileText(tmp_ / "Msg" / "FILE", "x");
  EXPECT_FALSE(MakeDirectoryPath("MSG\\FILE\\SUB"));
  EXPECT_FALSE(MakeDirectoryPath("Q:\\SUB"));

  test::WriteFileText(tmp_ / "SIZE.DAT", "12345");
  EXPECT_EQ(FileSizeOf("size.dat"), 5);
  EXPECT_EQ(FileSizeOf("MISSING.DAT"), -1);
  EXPECT_EQ(FileSizeOf("MSG"), -1);
  EXPECT_TRUE(FileExists("Size.Dat"));
  EXPECT_FALSE(FileExists("MSG"));
  EXPECT_FALSE(DirectoryExists("SIZE.DAT"));

  EXPECT_EQ(DeleteFile("size.DAT"), 0);
  EXPECT_FALSE(fs::exists(tmp_ / "SIZE.DAT"));
  EXPECT_EQ(DeleteFile("SIZE.DAT"), 2);
  EXPECT_EQ(DeleteFile("MSG"), 5);
}

}  // namespace
}  // namespace kivo
