// A report that cannot be written (a file size limit, a full disk, any failing file
// operation) ends the editor with the run-time error report, and leaves the configuration,
// its working copy and an older report of that name as they were, with no file left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "platform/runtime_error.h"
#include "tests/config_reports/report_fixture.h"
#include "tests/config_reports/small_config.h"

namespace kivo::test {
namespace {

using NameList = std::vector<std::string>;

class ReportWriteFailure : public ReportsTest {
 protected:
  ReportWriteFailure() {
    Install(SmallConfig());
    cfg_ = ReadFileBytes(dir() / "KIVO.CFG");
    workingCopy_ = ReadFileBytes(dir() / "KIVO.$$$");
    complete_ = RunReport(ReportItem::kGlobal, '1');
  }

  // The global report in mode 1 over an older REPORT.TXT, answering the overwrite question.
  static void AddGlobalOverwriteKeys(ScriptedKeyboard& keys) {
    for (int i = 0; i < 4; ++i) keys.Add(keys::kDown);
    keys.Add(keys::kEnter);
    keys.Type("REPORT.TXT");
    keys.Add(keys::kEnter);
    keys.Add(CharKey('Y'));
    keys.Add(CharKey('1'));
    keys.Add(keys::kEscape);
  }

  void ExpectUntouched() {
    EXPECT_TRUE(ReadFileBytes(dir() / "KIVO.CFG") == cfg_);
    EXPECT_TRUE(ReadFileBytes(dir() / "KIVO.$$$") == workingCopy_);
    EXPECT_EQ(Names(), (NameList{"KIVO.$$$", "KIVO.CFG", "REPORT.TXT", "drive_c"}));
  }

  std::vector<uint8_t> cfg_;
  std::vector<uint8_t> workingCopy_;
  std::string complete_;
};

// The nth file operation fails, for every n the report makes: the run ends with a run-time
// error and the older report stays, or it succeeds and the report is complete.
TEST_F(ReportWriteFailure, AnyFailingFileOperation) {
  bool writeErrorSeen = false;
  for (uint64_t n = 1;; ++n) {
    SCOPED_TRACE(testing::Message() << "operation " << n);
    WriteFileText(dir() / "REPORT.TXT", "an older report");
    ScriptedKeyboard keys{};
    AddGlobalOverwriteKeys(keys);
    std::optional<RuntimeError> error;
    {
      ScopedFileFault fault(FileOp::kAny, n, EIO);
      try {
        RunModule(keys);
      } catch (const RuntimeError& e) {
        error = e;
      }
      if (FileFaultsFired() == 0) {
        EXPECT_FALSE(error.has_value());
        EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), complete_);
        break;
      }
    }
    // A fault that does not hurt (closing a file that was only read) may pass; then the
    // report is complete.
    if (error) {
      writeErrorSeen = writeErrorSeen || error->number() == runtime::kDiskWrite;
      EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), "an older report");
    } else {
      EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), complete_);
    }
    ExpectUntouched();
  }
  EXPECT_TRUE(writeErrorSeen);
}

// A real limit: the program runs in a child process whose files may not grow past 4096 bytes,
// so the write of the report fails as on a full disk.
TEST_F(ReportWriteFailure, FileSizeLimitEndsWithRuntimeError101) {
  WriteFileText(dir() / "REPORT.TXT", "an older report");
  const std::filesystem::path errors = dir() / "drive_c" / "stderr.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!freopen(errors.c_str(), "w", stderr)) _exit(200);
    ScriptedKeyboard keys{};
    AddGlobalOverwriteKeys(keys);
    const int code = RunProgram([&] {
      RunModule(keys);
      return 0;
    });
    fflush(stderr);
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), runtime::kDiskWrite);
  EXPECT_NE(ReadFileText(errors).find("Runtime error 101"), std::string::npos)
      << ReadFileText(errors);
  EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), "an older report");
  ExpectUntouched();
}

}  // namespace
}  // namespace kivo::test
