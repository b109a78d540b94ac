// The updater's run in a directory, in process: the version check, the conversion on disk, the
// deletion of KIVO.DAT, the screens on the memory backend, and what a failing file operation
// leaves behind.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/kivo_config.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/memory_screen.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/previous_config_builder.h"
#include "updater/updater.h"
#include "updater/updater_screens.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A clock whose pauses take no time and keep what the memory screen showed when they began.
class ScreenClock : public Clock {
 public:
  explicit ScreenClock(const MemoryScreen& screen) : screen_(screen) {}
  LocalDateTime Now() override { return {2026, 12, 20, 10, 0, 0, 0, 0}; }
  void Pause(milliseconds duration) override {
    pauses.push_back(duration);
    shownAtPause.push_back(screen_.shown());
  }
  uint32_t TimerTicks() override { return 0; }

  std::vector<milliseconds> pauses;
  std::vector<TextScreen> shownAtPause;

 private:
  const MemoryScreen& screen_;
};

// The files of the directory, less the run lock file, which the updater makes when missing and
// which stays by design.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != "KIVO.LCK") names.insert(entry.path().filename());
  }
  return names;
}

const std::vector<uint8_t> kStateBytes(2504, 0x5C);

// A directory with a previous-layout KIVO.CFG and a KIVO.DAT, the updater's current directory
// while it lives; runs the updater on a memory screen.
class UpdaterRun : public ::testing::Test {
 protected:
  UpdaterRun() : clock_(memory_), useClock_(clock_), cwd_(dir_.path()) {}

  void WriteFixture() {
    builder_.garbageBehindStrings();
    builder_.WriteTo(dir_.path());
    test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);
    original_ = test::ReadFileBytes(dir_ / "KIVO.CFG");
  }

  int Run() {
    BackendOutput output(memory_);
    return RunUpdater(output);
  }

  // The one screen shown during the run's pause must be `pieces` from column 5 of row 10 on a
  // cleared screen with the cursor hidden; afterwards the screen is cleared again, the cursor
  // shown and the text colour light grey on black.
  // A `note` stands in yellow from column 5 of row 11.
  void ExpectScreen(const std::vector<std::pair<std::string, uint8_t>>& pieces,
                    std::string_view note = {}) {
    ASSERT_EQ(clock_.pauses, std::vector<milliseconds>{milliseconds(5000)});
    const TextScreen& shown = clock_.shownAtPause[0];
    TextScreen expected;
    int column = 5;
    for (const auto& [text, attribute] : pieces) {
      expected.WriteText(column, 10, text, attribute);
      column += static_cast<int>(text.size());
    }
    if (!note.empty()) expected.WriteText(5, 11, note, 0x0E);
    EXPECT_EQ(DumpText(shown), DumpText(expected));
    EXPECT_EQ(DumpAttributes(shown), DumpAttributes(expected));
    EXPECT_FALSE(shown.cursorVisible());

    const TextScreen& after = memory_.shown();
    EXPECT_EQ(DumpText(after), DumpText(TextScreen()));
    EXPECT_EQ(DumpAttributes(after), DumpAttributes(TextScreen()));
    EXPECT_TRUE(after.cursorVisible());
  }

  void ExpectWarningScreen(std::string_view message, std::string_view note = {}) {
    ExpectScreen({{"**** WARNING", 0x8C}, {std::string(message), 0x0E}, {"   WARNING ****", 0x8C}},
                 note);
  }

  void ExpectNothingChanged() {
    EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), original_);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.DAT"), kStateBytes);
    EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"KIVO.CFG", "KIVO.DAT"}));
  }

  test::TempDir dir_;
  MemoryScreen memory_;
  ScreenClock clock_;
  ScopedClock useClock_;
  test::ScopedCwd cwd_;
  PreviousConfigBuilder builder_;
  std::vector<uint8_t> original_;
};

TEST_F(UpdaterRun, ConvertsTheFileShowsSuccessAndDeletesTheStateFile) {
  WriteFixture();
  EXPECT_EQ(Run(), 0);

  const std::vector<uint8_t> converted = test::ReadFileBytes(dir_ / "KIVO.CFG");
  EXPECT_EQ(converted.size(), 82889u);
  EXPECT_EQ(converted, builder_.Expected().Image());
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"KIVO.CFG"});
  ExpectScreen({{"INFORMATION ", 0x8A}, {"-  Update Successfull !!!!!", 0x0E}});
}

TEST_F(UpdaterRun, AMissingStateFileIsNoError) {
  WriteFixture();
  fs::remove(dir_ / "KIVO.DAT");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), builder_.Expected().Image());
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"KIVO.CFG"});
}

TEST_F(UpdaterRun, NamesAreFoundWithoutRegardToCase) {
  WriteFixture();
  fs::rename(dir_ / "KIVO.CFG", dir_ / "kivo.cfg");
  fs::rename(dir_ / "KIVO.DAT", dir_ / "Kivo.Dat");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(test::ReadFileBytes(dir_ / "kivo.cfg"), builder_.Expected().Image());
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"kivo.cfg"});
}

TEST_F(UpdaterRun, ASecondRunFindsTheIncorrectVersionAndChangesNothing) {
  WriteFixture();
  ASSERT_EQ(Run(), 0);
  test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);  // the engine has run since
  original_ = test::ReadFileBytes(dir_ / "KIVO.CFG");
  clock_.pauses.clear();
  clock_.shownAtPause.clear();

  EXPECT_EQ(Run(), 0);
  ExpectWarningScreen(kIncorrectVersionMessage,
                      "KIVO.CFG is already in the current layout: nothing to convert.");
  ExpectNothingChanged();
}

TEST_F(UpdaterRun, AFileOfAnyOtherSizeIsTheIncorrectVersion) {
  WriteFixture();
  // Only the current layout's size gets the note that it is converted already.
  for (size_t size : {size_t{0}, size_t{80728}, size_t{80730}, size_t{82888}, size_t{82890}}) {
    SCOPED_TRACE(size);
    original_ = builder_.Image();
    original_.resize(size, 0x41);
    test::WriteFileBytes(dir_ / "KIVO.CFG", original_);
    clock_.pauses.clear();
    clock_.shownAtPause.clear();

    EXPECT_EQ(Run(), 0);
    ExpectWarningScreen(kIncorrectVersionMessage);
    ExpectNothingChanged();
  }
}

TEST_F(UpdaterRun, AMissingConfigurationIsNotFoundAndCreatesNothing) {
  test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);
  EXPECT_EQ(Run(), 0);
  ExpectWarningScreen(kConfigNotFoundMessage);
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"KIVO.DAT"});
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.DAT"), kStateBytes);
}

TEST_F(UpdaterRun, AFullDiskEndsWithTheRuntimeErrorAndKeepsBothFiles) {
  WriteFixture();
  ScopedFileFault full(FileOp::kWrite, 1, ENOSPC, kFaultForever);
  try {
    (void)Run();
    FAIL() << "a failed write must end the run with the run-time error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 101);
  }
  EXPECT_GE(FileFaultsFired(), 1u);
  ExpectNothingChanged();
  EXPECT_TRUE(clock_.pauses.empty()) << "no success screen";
}

TEST_F(UpdaterRun, AReadOnlyDirectoryEndsWithTheRuntimeErrorAndKeepsBothFiles) {
  WriteFixture();
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool stillWritable = access(dir_.path().c_str(), W_OK) == 0;
  if (stillWritable) {
    fs::permissions(dir_.path(), fs::perms::owner_all);
    GTEST_SKIP() << "this user may write into a read-only directory (root); the fault loop "
                    "covers a refused create";
  }
  try {
    (void)Run();
    ADD_FAILURE() << "a refused create must end the run with the run-time error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 5);
  }
  fs::permissions(dir_.path(), fs::perms::owner_all);
  ExpectNothingChanged();
}

TEST_F(UpdaterRun, AStateFileThatCannotBeDeletedIsReportedAfterTheConversion) {
  WriteFixture();
  fs::remove(dir_ / "KIVO.DAT");
  fs::create_directory(dir_ / "KIVO.DAT");
  test::WriteFileBytes(dir_ / "KIVO.DAT" / "X", kStateBytes);
  try {
    (void)Run();
    FAIL() << "KIVO.DAT left in place must not end as a plain success";
  } catch (const RuntimeError& error) {
    EXPECT_NE(error.number(), 0);
    EXPECT_EQ(error.file(), "KIVO.DAT");
  }
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), builder_.Expected().Image());
}

// Every file operation of the run fails in turn. Whatever fails, the outcome is one of three:
// a warning and nothing changed, the run-time error and nothing changed (no temporary file
// left), or the complete conversion.
TEST_F(UpdaterRun, AFaultAtAnyFileOperationLeavesTheOldFileOrTheNewOne) {
  WriteFixture();
  const std::vector<uint8_t> converted = builder_.Expected().Image();
  int errors = 0;
  for (uint64_t n = 1;; ++n) {
    SCOPED_TRACE("fault at operation " + std::to_string(n));
    builder_.WriteTo(dir_.path());
    test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);
    clock_.pauses.clear();
    clock_.shownAtPause.clear();

    bool failed = false;
    {
      ScopedFileFault fault(FileOp::kAny, n, EIO);
      try {
        EXPECT_EQ(Run(), 0);
      } catch (const RuntimeError&) {
        failed = true;
        ++errors;
      }
      if (FileFaultsFired() == 0) {
        EXPECT_FALSE(failed);
        EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), converted);
        break;
      }
    }
    const bool warned = !clock_.shownAtPause.empty() &&
                        DumpText(clock_.shownAtPause[0])[9].find("WARNING") != std::string::npos;
    if (failed || warned) {
      ExpectNothingChanged();
    } else {
      // The fault did not stop the conversion (the close of a file that was only read).
      EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), converted);
      EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"KIVO.CFG"});
    }
    ASSERT_LT(n, 100u) << "the run never got past the faults";
  }
  EXPECT_GE(errors, 6) << "the two reads, the three writes and the commit can each fail";
}

TEST(PlainTextOutput, WritesTheMessageAsOneLineWithoutEscapeCodes) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  FakeClock clock({2026, 12, 20, 10, 0, 0, 0, 0});
  ScopedClock useClock(clock);
  PlainTextOutput output(out);
  ShowWarningScreen(output, kConfigNotFoundMessage);
  ShowSuccessScreen(output);
  EXPECT_EQ(clock.pausedTotal(), milliseconds(10000));

  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  EXPECT_EQ(text,
            "**** WARNING  KIVO.CFG Not Found......Aborting!!!!!   WARNING ****\n"
            "INFORMATION -  Update Successfull !!!!!\n");
}

}  // namespace
}  // namespace kivo
