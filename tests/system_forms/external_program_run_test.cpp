// What the external program form stores is what the engine runs: a monthly entry made in the
// form, saved as KIVO.CFG, and the built kivo on that day of the month (under libfaketime).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fake_time.h"
#include "tests/support/kivo_run.h"
#include "tests/support/peer_harness.h"
#include "tests/support/test_bbs.h"
#include "tests/system_forms/form_fixture.h"
#include "tools/config_ra_builder.h"
#include "tools/users_builder.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

class ExternalProgramRunTest : public FormFixture {
 protected:
  // An installation on drive C: the engine in C:\KIVO, RemoteAccess in C:\RA with no caller in
  // its log, and a program C:\BIN\maint.exe that writes its parameters into `out`.
  ExternalProgramRunTest() {
    fs::create_directories(drive() / "RA" / "MSGBASE");
    ConfigRaBuilder()
        .msgBasePath("C:\\RA\\MSGBASE\\")
        .logFileName("C:\\RA\\RA.LOG")
        .WriteTo(drive() / "RA");
    WriteFileText(drive() / "RA" / "RA.LOG", "");
    UsersBuilder().WriteTo(drive() / "RA" / "MSGBASE" / "USERS.BBS");
    fs::create_directories(drive() / "BIN");
    WriteFileText(
        drive() / "BIN" / "maint.exe",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Out().string() + "'\n");
    fs::permissions(drive() / "BIN" / "maint.exe", fs::perms(0755));
    SetEnv("PATH", "C:\\BIN");
    Prepare([](KivoConfig& config) {
      SystemSetup setup = config.main().setup();
      setup.setSysopName("Sysop Name");
      setup.setRaPath("C:\\RA\\");
      setup.setTemplateDir("C:\\KIVO\\");
      setup.setDefaultSysopArea("H001");
      setup.setDefaultUserArea("H002");
    });
  }

  fs::path Out() const { return drive() / "out"; }

  KivoResult RunKivoOn(const std::string& date) const {
    KivoRun run;
    run.cwd = work();
    run.env = {{"KIVO_DRIVES", "C=" + drive().string()}, {"PATH", "C:\\BIN;/usr/bin;/bin"}};
    run.fakeTime = "@" + date + " 09:00:00";
    return RunKivo(run);
  }
};

TEST_F(ExternalProgramRunTest, MonthlyEntryMadeInTheFormIsRunByTheEngineOnItsDay) {
  // Monthly program 1: active, MAINT -P, on the 15th.
  RunExternals(Keys()
                   .Down()
                   .Enter()
                   .Enter()
                   .Space()
                   .Enter()
                   .Type("MAINT -P")
                   .Enter()
                   .Type("15")
                   .Enter()
                   .Esc()
                   .Esc()
                   .Esc());
  ASSERT_EQ(Stored().externals().monthlyExternals(1).commandLine(), "MAINT.EXE -P");
  fs::copy_file(work() / "KIVO.$$$", work() / "KIVO.CFG");
  if (LibFaketimePath().empty()) {
    if (MissingPeersFail()) FAIL() << "libfaketime is not installed";
    GTEST_SKIP() << "libfaketime is not installed";
  }

  // The first run makes KIVO.DAT; the daily procedures follow on the next day.
  const KivoResult first = RunKivoOn("2026-12-14");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_FALSE(fs::exists(Out()));
  const KivoResult run = RunKivoOn("2026-12-15");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(ReadFileText(Out()), "-P\n");
  const std::vector<std::string> log = KivoLogTexts(work() / "KIVO.LOG");
  EXPECT_NE(std::find(log.begin(), log.end(), "! Executed Ext Prog: MAINT.EXE -P"), log.end());
}

}  // namespace
}  // namespace kivo::test
