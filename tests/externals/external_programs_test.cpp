// Scheduled external programs with real programs and scripts: the search, the runner through
// the interpreters, the KIVO.LOG lines and the three schedules.
#include "engine/external_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "platform/clock.h"
#include "tests/externals/script_fixture.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScriptFixture;
using test::WriteFileText;

constexpr auto kPlain = fs::perms(0644);
constexpr ChildResult kExitedZero{ChildOutcome::kExited, 0};
constexpr ChildResult kNotFound{ChildOutcome::kNotFound, 0};

// ---------------------------------------------------------------------------------------------
// The search.

class SearchTest : public ScriptFixture {
 protected:
  SearchTest() {
    WriteScript(work() / "a.exe", "");
    WriteScript(driveC() / "bin1" / "a.com", "");
    WriteScript(driveC() / "bin1" / "b.exe", "");
    WriteFile(driveC() / "bin1" / "b.bat", "", kPlain);
    WriteScript(driveC() / "bin1" / "c", "");
    WriteFile(driveC() / "bin1" / "d", "", kPlain);
    WriteFile(driveC() / "bin1" / "e.bat", "", kPlain);
    WriteScript(driveC() / "bin1" / "f.sh", "");
    WriteScript(driveC() / "bin1" / "g.com", "");
    WriteFile(driveC() / "bin1" / "H.Exe", "", kPlain);
    fs::create_directories(driveC() / "bin1" / "i.com");  // a directory is no program
    WriteScript(driveC() / "bin2" / "b.com", "");
    WriteScript(driveC() / "bin2" / "d.exe", "");
    WriteScript(driveC() / "bin2" / "i.exe", "");
    WriteScript(driveC() / "g.exe", "");
    // "C:\" + 70 characters + "\Z.EXE" is 79 characters long, "\ZZZ.EXE" 81.
    WriteScript(driveC() / std::string(70, 'l') / "z.exe", "");
    WriteScript(driveC() / std::string(70, 'l') / "zzz.exe", "");
    SetPath("C:\\BIN1;C:\\BIN2;C:\\" + std::string(70, 'L'));
  }

  // Answers the found path relative to the temporary root, with "*" behind a batch file, or
  // "-" when nothing is found.
  std::string Find(const std::string& name) const {
    const std::optional<FoundProgram> found = FindExternalProgram(name);
    if (!found) return "-";
    const std::string relative = fs::relative(found->hostPath, root()).string();
    return found->batch ? relative + "*" : relative;
  }
};

TEST_F(SearchTest, DirectoriesExtensionsAndTheirOrder) {
  const std::string bin2 = UpperCase((driveC() / "bin2").string());
  const std::string longDir = "c/" + std::string(70, 'l');
  struct Case {
    std::string name;
    std::string found;
  } cases[] = {
      {"A", "work/a.exe"},      // the current directory before PATH
      {"B", "c/bin1/b.exe"},    // each directory is tried for every extension before the next
      {"C", "c/bin1/c"},        // the bare executable name, after the DOS extensions
      {"D", "c/bin2/d.exe"},    // a bare name without an executable bit is passed over
      {"E", "c/bin1/e.bat*"},   // a batch file
      {"F.SH", "c/bin1/f.sh"},  // a name with an extension is searched as given
      {"F", "-"},               // ... and only as given
      {"H", "c/bin1/H.Exe"},    // names match case-insensitively
      {"I", "c/bin2/i.exe"},    // a directory named like a program is passed over
      {"C:G", "c/g.exe"},       // a drive alone: the drive's directory first,
      {"C:B", "c/bin1/b.exe"},  // then PATH
      {"C:\\B", "-"},           // a directory given: only that directory
      {"C:\\BIN2\\B", "c/bin2/b.com"},
      {"C:\\BIN2\\E", "-"},
      {bin2 + "/B", "c/bin2/b.com"},  // a host path, upper-cased as the runner does
      {"Z", longDir + "/z.exe"},      // a DOS-form path of 79 characters is found,
      {"ZZZ", "-"},                   // one of 81 is not
      {"NOWHERE", "-"},
      {"", "-"},
      {"C:", "-"},
      {"D:X", "-"},  // an unmapped drive
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.name), c.found) << c.name;
}

TEST_F(SearchTest, HostStylePathSeparatesWithColonsAndOneDosEntryIsOneDirectory) {
  SetPath((driveC() / "bin2").string() + "::" + (driveC() / "bin1").string());
  EXPECT_EQ(Find("B"), "c/bin2/b.com");
  EXPECT_EQ(Find("E"), "c/bin1/e.bat*");
  EXPECT_EQ(Find("C:G"), "c/g.exe");
  for (const char* path : {"C:\\BIN2", "C:/BIN2", "C:\\BIN2;"}) {
    SetPath(path);
    EXPECT_EQ(Find("B"), "c/bin2/b.com") << path;
    EXPECT_EQ(Find("E"), "-") << path;
  }
}

TEST(InternalCommands, TheNameMustEqualATableEntryAsAWhole) {
  for (const char* name : {"DIR", "CD", "ECHO", "ERAS", "TYPE", "VOL", "RENA", "REN", "SET"}) {
    EXPECT_TRUE(IsInternalCommand(name)) << name;
  }
  for (const char* name : {"ERASE", "RENAME", "MKDIR", "PAUSE", "dir", "DI", "", "C:DIR"}) {
    EXPECT_FALSE(IsInternalCommand(name)) << name;
  }
}

// ---------------------------------------------------------------------------------------------
// The runner.

class RunnerTest : public ScriptFixture {
 protected:
  RunnerTest() { SetPath("C:\\BIN;C:\\BBS"); }
  fs::path Out() const { return root() / "out"; }
  std::string OutPath() const { return "'" + Out().string() + "'"; }
};

TEST_F(RunnerTest, ProgramAlongPathGetsItsParametersSplitOnBlanksWithoutExpansion) {
  WriteRecorder(driveC() / "bin" / "maint.exe", Out());
  EXPECT_EQ(RunExternalCommand("MAINT /PURGE"), kExitedZero);
  EXPECT_EQ(Lines(Out()), (std::vector<std::string>{"/PURGE"}));

  EXPECT_EQ(RunExternalCommand("maint  /a   * $HOME >x"), kExitedZero);
  EXPECT_EQ(Lines(Out()), (std::vector<std::string>{"/a", "*", "$HOME", ">x"}));
  EXPECT_FALSE(fs::exists(work() / "x"));

  EXPECT_EQ(RunExternalCommand("MAINT"), kExitedZero);
  EXPECT_TRUE(Lines(Out()).empty());
}

TEST_F(RunnerTest, BatchFilesAndFilesWithoutExecutableBitRunThroughTheShell) {
  WriteFile(driveC() / "bbs" / "nightly.bat", "echo \"bat:$1\" > " + OutPath() + "\nexit 3\n",
            kPlain);
  WriteFile(driveC() / "bin" / "tool.exe", "echo \"tool:$1:$2\" > " + OutPath() + "\n", kPlain);
  // A batch file with an executable bit is run by the shell as a command, so its own
  // interpreter line counts.
  WriteFile(driveC() / "bin" / "other.bat", "#!/bin/sh\necho \"other:$0\" > " + OutPath() + "\n",
            fs::perms(0755));

  struct Case {
    std::string commandLine;
    ChildResult result;
    std::string output;
  } cases[] = {
      {"C:\\BBS\\NIGHTLY.BAT ARG1", {ChildOutcome::kExited, 3}, "bat:ARG1"},
      {"NIGHTLY ARG2", {ChildOutcome::kExited, 3}, "bat:ARG2"},
      {"C:\\BBS\\NIGHTLY.BAT", {ChildOutcome::kExited, 3}, "bat:"},
      {"TOOL one two", kExitedZero, "tool:one:two"},
      {"OTHER", kExitedZero, "other:" + (driveC() / "bin" / "other.bat").string()},
  };
  for (const Case& c : cases) {
    fs::remove(Out());
    EXPECT_EQ(RunExternalCommand(c.commandLine), c.result) << c.commandLine;
    EXPECT_EQ(Lines(Out()), (std::vector<std::string>{c.output})) << c.commandLine;
  }
}

TEST_F(RunnerTest, InternalCommandsRunThroughTheShellAndEraseIsNoInternalCommand) {
  EXPECT_EQ(RunExternalCommand("echo hello > greeting.txt"), kExitedZero);
  EXPECT_EQ(Lines(work() / "greeting.txt"), (std::vector<std::string>{"hello"}));

  WriteFileText(work() / "X.TMP", "keep");
  EXPECT_EQ(RunExternalCommand("ERASE X.TMP"), kNotFound);
  EXPECT_TRUE(fs::exists(work() / "X.TMP"));
}

TEST_F(RunnerTest, WithComspecTheInterpreterGetsSlashCAndTheCommandText) {
  WriteRecorder(driveC() / "dos" / "command.com", Out(), 7);
  ScopedEnv comspec("COMSPEC", "C:\\DOS\\COMMAND.COM");
  WriteFile(driveC() / "bbs" / "nightly.bat", "", kPlain);
  WriteRecorder(driveC() / "bin" / "maint.exe", root() / "maint");

  EXPECT_EQ(RunExternalCommand("DIR C:\\"), (ChildResult{ChildOutcome::kExited, 7}));
  EXPECT_EQ(Lines(Out()), (std::vector<std::string>{"/C", " DIR C:\\"}));

  EXPECT_EQ(RunExternalCommand("C:\\BBS\\NIGHTLY.BAT"), (ChildResult{ChildOutcome::kExited, 7}));
  EXPECT_EQ(Lines(Out()),
            (std::vector<std::string>{"/C", (driveC() / "bbs" / "nightly.bat").string() + " "}));

  // Neither a name found nowhere, nor an empty command line, nor a program found and run
  // directly starts the interpreter.
  fs::remove(Out());
  EXPECT_EQ(RunExternalCommand("ERASE X.TMP"), kNotFound);
  EXPECT_EQ(RunExternalCommand(""), kNotFound);
  EXPECT_EQ(RunExternalCommand(" DIR"), kNotFound);
  EXPECT_EQ(RunExternalCommand("MAINT /PURGE"), kExitedZero);
  EXPECT_EQ(Lines(root() / "maint"), (std::vector<std::string>{"/PURGE"}));
  EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(RunnerTest, ProgramThatChangesItsDirectoryOrReadsInputLeavesTheEngineAsItWas) {
  WriteScript(driveC() / "bin" / "wander", "cd .. && pwd > " + OutPath() + " && read line");
  EXPECT_EQ(RunExternalCommand("WANDER"), (ChildResult{ChildOutcome::kExited, 1}));
  EXPECT_EQ(Lines(Out()), (std::vector<std::string>{root().string()}));
  EXPECT_EQ(fs::current_path(), work());
}

// ---------------------------------------------------------------------------------------------
// The schedules.

class ScheduleTest : public ScriptFixture {
 protected:
  ScheduleTest() : scopedClock_(clock_) {
    SetPath("C:\\BIN");
    // MARK appends its first parameter to the file "marks" and ends with the code in its
    // second (0 when there is none).
    WriteScript(driveC() / "bin" / "mark",
                "echo \"$1\" >> '" + Marks().string() + "'\nexit ${2:-0}");
    ctx_.nodeString = "1";
    ctx_.state = CreateStateFile("", "");
  }

  fs::path Marks() const { return root() / "marks"; }

  void SetDate(int year, int month, int day) {
    LocalDateTime now;
    now.year = year;
    now.month = month;
    now.day = day;
    now.hour = 4;
    clock_.Set(now);
  }

  static void Set(ExternalConfig entry, const std::string& commandLine, int16_t day = 0,
                  int16_t month = 0, int16_t frequency = 0) {
    entry.setActive(true);
    entry.setCommandLine(commandLine);
    entry.setRunDay(day);
    entry.setRunMonth(month);
    entry.setFrequency(frequency);
  }

  ExternalsBlock& externals() { return ctx_.config.externals(); }

  // The texts of the KIVO.LOG lines, without marker, time and node.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (std::string line : Lines(work() / "KIVO.LOG")) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t at = line.find(" KV01 ");
      texts.push_back(at == std::string::npos ? line : line.substr(at + 6));
    }
    return texts;
  }

  OwnedRecord<StateRecord> StateOnDisk() const {
    OwnedRecord<StateRecord> state;
    EXPECT_TRUE(ReadStateRecord(state.view()).ok());
    return state;
  }

  FakeClock clock_{LocalDateTime{}};
  ScopedClock scopedClock_;
  RunContext ctx_;
};

TEST_F(ScheduleTest, RegularThenMonthlyThenYearlyEachInSlotOrderOnlyWhenDue) {
  SetDate(1996, 3, 15);
  Set(externals().regularExternals(2), "MARK R2", 0, 0, 7);
  Set(externals().regularExternals(5), "MARK R5", 0, 0, 1);
  Set(externals().regularExternals(7), "MARK R7", 0, 0, 1);
  externals().regularExternals(7).setActive(false);
  Set(externals().monthlyExternals(1), "MARK M1-wrong-day", 14);
  Set(externals().monthlyExternals(3), "MARK M3", 15);
  Set(externals().monthlyExternals(4), "MARK M4-inactive", 15);
  externals().monthlyExternals(4).setActive(false);
  Set(externals().monthlyExternals(9), "MARK M9", 15, 4);  // the month is not looked at
  Set(externals().yearlyExternals(1), "MARK Y1-wrong-month", 15, 4);
  Set(externals().yearlyExternals(2), "MARK Y2", 15, 3);
  Set(externals().yearlyExternals(3), "MARK Y3-unset", 0, 0);
  Set(externals().yearlyExternals(10), "MARK Y10", 15, 3);
  Set(externals().regularExternals(10), "MARK R10", 0, 0, 30);

  RunScheduledExternals(ctx_);

  EXPECT_EQ(Lines(Marks()), (std::vector<std::string>{"R2", "R5", "R10", "M3", "M9", "Y2", "Y10"}));
  const int32_t today = DayNumber(15, 3, 1996);
  const OwnedRecord<StateRecord> state = StateOnDisk();
  for (int i = 1; i <= 10; ++i) {
    const bool ran = i == 2 || i == 5 || i == 10;
    EXPECT_EQ(state->regularExtLastRun(i), ran ? today : 0) << i;
    EXPECT_EQ(ctx_.state->regularExtLastRun(i), ran ? today : 0) << i;
  }
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{"Executed Ext Prog: MARK R2", "Executed Ext Prog: MARK R5",
                                      "Executed Ext Prog: MARK R10", "Executed Ext Prog: MARK M3",
                                      "Executed Ext Prog: MARK M9", "Executed Ext Prog: MARK Y2",
                                      "Executed Ext Prog: MARK Y10"}));
}

TEST_F(ScheduleTest, RegularEntryRunsOnItsFirstPassThenEveryFrequencyDays) {
  Set(externals().regularExternals(1), "MARK every-3", 0, 0, 3);
  Set(externals().regularExternals(2), "MARK once", 0, 0, 0);
  // Daily passes on these days of March 1996; the pass of the 7th is missed, so the entry
  // that was due then is not due on the 8th either.
  std::vector<std::string> marks;
  for (int day : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
    SetDate(1996, 3, day);
    RunScheduledExternals(ctx_);
    for (const std::string& mark : Lines(Marks())) marks.push_back(std::to_string(day) + mark);
    fs::remove(Marks());
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"1every-3", "1once", "4every-3"}));
  EXPECT_EQ(StateOnDisk()->regularExtLastRun(1), DayNumber(4, 3, 1996));
  EXPECT_EQ(StateOnDisk()->regularExtLastRun(2), DayNumber(1, 3, 1996));

  // Across the end of a month and a year, by day number.
  ctx_.state->setRegularExtLastRun(1, DayNumber(30, 12, 1996));
  SetDate(1997, 1, 2);
  RunScheduledExternals(ctx_);
  EXPECT_EQ(Lines(Marks()), (std::vector<std::string>{"every-3"}));
}

TEST_F(ScheduleTest, LogLinesByResultAndTheRegularDayIsKeptWhateverTheResult) {
  SetDate(1996, 3, 15);
  Set(externals().regularExternals(1), "MARK ok 0", 0, 0, 1);
  Set(externals().regularExternals(2), "MARK failed 1", 0, 0, 1);
  Set(externals().regularExternals(3), "NOSUCH /X", 0, 0, 1);
  Set(externals().regularExternals(4), "", 0, 0, 1);
  Set(externals().monthlyExternals(1), "ERASE X.TMP", 15);
  Set(externals().yearlyExternals(1), "MARK code-255 255", 15, 3);

  RunScheduledExternals(ctx_);

  EXPECT_EQ(Lines(Marks()), (std::vector<std::string>{"ok", "failed", "code-255"}));
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{
                "Executed Ext Prog: MARK ok 0", "External program NOSUCH /X NOT FOUND!",
                "External program  NOT FOUND!", "External program ERASE X.TMP NOT FOUND!"}));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(StateOnDisk()->regularExtLastRun(i), DayNumber(15, 3, 1996)) << i;
  }
}

// A launcher that answers what the loader of a real system rarely gives.
class AnsweringLauncher : public ChildLauncher {
 public:
  explicit AnsweringLauncher(ChildResult answer) : answer_(answer) {}
  ChildResult Run(const std::string&, const std::vector<std::string>&) override { return answer_; }

 private:
  ChildResult answer_;
};

TEST_F(ScheduleTest, OutOfMemoryIsLoggedAndOtherFailuresAreNot) {
  SetDate(1996, 3, 15);
  Set(externals().monthlyExternals(1), "MARK /MEM", 15);
  {
    AnsweringLauncher launcher({ChildOutcome::kNoMemory, 0});
    ScopedChildLauncher scoped(launcher);
    RunScheduledExternals(ctx_);
  }
  {
    AnsweringLauncher launcher({ChildOutcome::kOtherFailure, 0});
    ScopedChildLauncher scoped(launcher);
    RunScheduledExternals(ctx_);
  }
  EXPECT_FALSE(fs::exists(Marks()));
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Not enough memory to run MARK /MEM!"}));
}

TEST_F(ScheduleTest, WhatTheProgramWroteIntoTheStateFileIsKept) {
  SetDate(1996, 3, 15);
  // The program overwrites the first byte of KIVO.DAT in place (the carrier-drop state).
  WriteScript(driveC() / "bin" / "patch", "exec 3<> KIVO.DAT && printf Q >&3");
  Set(externals().regularExternals(1), "PATCH", 0, 0, 1);
  ctx_.state->setCarrierDropState('X');
  WriteStateRecord(ctx_.state.view());

  RunScheduledExternals(ctx_);

  EXPECT_EQ(StateOnDisk()->carrierDropState(), 'Q');
  EXPECT_EQ(StateOnDisk()->regularExtLastRun(1), DayNumber(15, 3, 1996));
  EXPECT_EQ(ctx_.state->carrierDropState(), 'Q');
}

}  // namespace
}  // namespace kivo
