// The hand-over module: making sure KIVO.DAT exists (a new file's values, an existing file left
// alone, a file that exists but cannot be opened or read reported instead of replaced), and
// the one rule for a re-read of KIVO.CFG that fails.
#include "engine/state_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/kivo_config.h"
#include "engine/startup.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::ReadFileBytes;
using test::ScopedCwd;
using test::TempDir;
using test::WriteFileBytes;

class StateFileAtStartUp : public testing::Test {
 protected:
  StateFileAtStartUp() {
    ResetSessionState(ctx_.state.view());
    ctx_.configRa->setFileAttachPath("C:\\RA\\ATTACH\\");
    ctx_.configRa->setMsgBasePath("C:\\RA\\MSGBASE\\");
  }

  static LocalDateTime March7() {
    LocalDateTime t;
    t.year = 1996;
    t.month = 3;
    t.day = 7;
    return t;
  }

  TempDir dir_;
  ScopedCwd cwd_{dir_.path()};
  FakeClock clock_{March7()};
  ScopedClock scoped_{clock_};
  RunContext ctx_;
};

TEST_F(StateFileAtStartUp, ANewFileHoldsTheNewFileValuesAndTheSessionReset) {
  EnsureStateFile(ctx_.state, ctx_.configRa);
  OwnedRecord<StateRecord> read;
  ASSERT_TRUE(ReadStateRecord(read.view()).ok());
  StateRecord& r = read.view();
  EXPECT_EQ(r.lastSessionMark(), " !! DO NOT DELETE THIS FILE !!");
  EXPECT_EQ(r.lastRunDate(), "3/7/1996");
  EXPECT_EQ(r.fileAttachPath(), "C:\\RA\\ATTACH\\");
  EXPECT_EQ(r.msgBasePath(), "C:\\RA\\MSGBASE\\");
  EXPECT_EQ(r.whoToCount(), 1);
  EXPECT_EQ(r.birthdayNameCount(), 1);
  EXPECT_EQ(r.carrierDropState(), 'X');
  EXPECT_EQ(r.activeCheckState(), 'X');
  EXPECT_TRUE(r.flagsMatch());
  for (int index = 890; index <= 946; ++index) EXPECT_EQ(r.counter(index), 0);
  EXPECT_EQ(r.regularLastPost(10), 0);
  // The engine's copy holds what the file holds.
  EXPECT_EQ(read.bytes(), ctx_.state.bytes());
}

TEST_F(StateFileAtStartUp, AnExistingFileIsLeftAsItIs) {
  std::vector<uint8_t> bytes(2504, 0x5A);
  WriteFileBytes("KIVO.DAT", bytes);
  EnsureStateFile(ctx_.state, ctx_.configRa);
  EXPECT_EQ(ReadFileBytes("KIVO.DAT"), bytes);
  // The engine's copy is not touched either: the per-caller pass reads the file over it.
  EXPECT_EQ(ctx_.state->lastSessionMark(), "");
}

TEST_F(StateFileAtStartUp, AFileThatCannotBeOpenedOrReadIsReportedNotReplaced) {
  std::vector<uint8_t> bytes(2504, 0x5A);
  WriteFileBytes("KIVO.DAT", bytes);
  {
    ScopedFileFault fault(FileOp::kOpen, 1, EIO, kFaultForever);
    try {
      EnsureStateFile(ctx_.state, ctx_.configRa);
      FAIL() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), 30);  // read fault
    }
  }
  EXPECT_EQ(ReadFileBytes("KIVO.DAT"), bytes);

  WriteFileBytes("KIVO.DAT", {1, 2, 3});
  try {
    EnsureStateFile(ctx_.state, ctx_.configRa);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 100);
  }
  EXPECT_EQ(ReadFileBytes("KIVO.DAT"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(StateFileAtStartUp, AFailedCreationIsARuntimeError) {
  ScopedFileFault fault(FileOp::kWrite, 1, ENOSPC, kFaultForever);
  try {
    EnsureStateFile(ctx_.state, ctx_.configRa);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 101);
  }
}

// Whatever makes a re-read fail (no file, a short file, a failed read), the configuration stays
// as the last successful read left it, and the next good file is taken at once.
TEST(ConfigRereads, AReReadThatFailsKeepsTheLastSuccessfulRead) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  auto writeWithSysop = [](std::string_view name) {
    KivoConfig config;
    config.SetCreationValues();
    config.main().setup().setSysopName(name);
    config.Save();
  };
  writeWithSysop("First Sysop");
  KivoConfig runConfig;
  ASSERT_EQ(ReadConfigAtStartUp(runConfig), 0);
  EXPECT_EQ(runConfig.main().setup().sysopName(), "First Sysop");

  writeWithSysop("Second Sysop");
  EXPECT_EQ(CurrentConfig().main().setup().sysopName(), "Second Sysop");

  struct Failure {
    const char* name;
    std::function<void()> arrange;
  } failures[] = {
      {"no file", [] { std::filesystem::remove("KIVO.CFG"); }},
      {"short file", [&] { WriteFileBytes("KIVO.CFG", std::vector<uint8_t>(100, 0)); }},
      {"failed read", [&] { writeWithSysop("Unread Sysop"); }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    f.arrange();
    std::optional<ScopedFileFault> fault;
    if (std::string_view(f.name) == "failed read") fault.emplace(FileOp::kRead, 1, EIO);
    EXPECT_EQ(CurrentConfig().main().setup().sysopName(), "Second Sysop");
  }
  writeWithSysop("Third Sysop");
  EXPECT_EQ(CurrentConfig().main().setup().sysopName(), "Third Sysop");
  EXPECT_EQ(CurrentConfigCopy()->main().setup().sysopName(), "Third Sysop");
}

}  // namespace
}  // namespace kivo
