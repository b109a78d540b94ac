// End-to-end runs of the built `kivo` in temporary installations: exit codes and screens, the
// node rules, the RemoteAccess directory, the log names, KIVO.DAT and KIVO.LOG on a first and
// a second run, and the run-time error report.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "tests/engine_startup/sample_bbs.h"
#include "tests/support/kivo_run.h"
#include "tests/support/test_bbs.h"

namespace kivo::test {
namespace {

constexpr int kLightRedOnBlack = 0x0C;

// The lines of a DOS text file; fails the test when a line does not end in CR LF.
std::vector<std::string> DosLines(const std::filesystem::path& file) {
  const std::string text = ReadFileText(file);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << file << " ends without CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A log line of the run's date (5 December) with the marker, node and text given; the time
// may be any.
testing::AssertionResult IsLogLine(const std::string& line, char marker, const std::string& node,
                                   const std::string& text) {
  const std::string head = std::string(1, marker) + " 05-Dec ";
  const std::string tail = " KV0" + node + " " + text;
  static const std::regex time(R"(\d\d:\d\d:\d\d)");
  if (line.size() == head.size() + 8 + tail.size() && line.compare(0, head.size(), head) == 0 &&
      std::regex_match(line.substr(head.size(), 8), time) &&
      line.compare(head.size() + 8, std::string::npos, tail) == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "\"" << line << "\" is not \"" << head << "HH:MM:SS" << tail << "\"";
}

std::string StoredString(const std::vector<uint8_t>& bytes, size_t offset) {
  return std::string(bytes.begin() + offset + 1, bytes.begin() + offset + 1 + bytes[offset]);
}

KivoResult RunIn(const SampleBbs& bbs, std::map<std::string, std::optional<std::string>> env = {},
                 std::vector<std::string> args = {}) {
  return RunKivo({bbs.work(), std::move(env), std::move(args)});
}

TEST(KivoProgram, FirstRunCreatesStateFileAndLogAndSecondRunOnlyAppends) {
  SampleBbs bbs;
  KivoResult first = RunIn(bbs);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, "");

  const std::vector<uint8_t> state = ReadFileBytes(bbs.File("KIVO.DAT"));
  ASSERT_EQ(state.size(), 2504u);
  EXPECT_EQ(StoredString(state, 162), " !! DO NOT DELETE THIS FILE !!");
  EXPECT_EQ(StoredString(state, 1761), "12/5/2026");
  EXPECT_EQ(StoredString(state, 1896), SampleBbs::kFileAttachPath);
  EXPECT_EQ(StoredString(state, 1249), SampleBbs::kMsgBasePath);
  EXPECT_EQ(LoadU16(&state[1776]), 1);  // whoToCount
  EXPECT_EQ(LoadU16(&state[1778]), 1);  // birthdayNameCount
  EXPECT_EQ(std::string(state.begin(), state.begin() + 10), "XXXXXXXXXX");
  EXPECT_EQ(state[1774], 1);  // flagsMatch
  for (size_t offset = 1780; offset < 1896; ++offset) {
    ASSERT_EQ(state[offset], 0) << "counter byte " << offset;
  }

  const std::vector<std::string> log = DosLines(bbs.File("KIVO.LOG"));
  ASSERT_EQ(log.size(), 5u);
  EXPECT_TRUE(IsLogLine(log[0], '>', "1", "KIVO v1.31 Log created"));
  EXPECT_EQ(log[1], "");
  EXPECT_TRUE(IsLogLine(log[2], '>', "1", "Scanning RA Logfile....."));
  EXPECT_TRUE(IsLogLine(log[3], '!', "1", "No Users found in RA Logfile!"));
  EXPECT_EQ(log[4], "");

  // The screen: banner, status box with the no-caller result, in their colours; standard
  // output, which is no terminal, gets its text without any escape code.
  ASSERT_TRUE(first.hasScreen);
  EXPECT_EQ(first.TextAt(1, 3).substr(0, 11), "KIVO v1.31+");
  EXPECT_EQ(first.TextAt(1, 4), "\xB3");
  EXPECT_EQ(first.TextAt(1, 5),
            "\xC3\xC4"
            "Action"
            "\xC4\xAF");
  EXPECT_EQ(first.TextAt(1, 6),
            "\xC0\xC4"
            "Result"
            "\xC4\xAF  No users found in RA Logfile.");
  EXPECT_EQ(first.AttributeAt(1, 6), 0x0F);
  EXPECT_EQ(first.AttributeAt(13, 6), 0x0A);
  EXPECT_EQ(first.out.find('\x1b'), std::string::npos);
  EXPECT_NE(first.out.find("\u2514\u2500Result\u2500\u00bb  No users found in RA Logfile."),
            std::string::npos)
      << first.out;

  const std::string logAfterFirst = ReadFileText(bbs.File("KIVO.LOG"));
  KivoResult second = RunIn(bbs);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(ReadFileBytes(bbs.File("KIVO.DAT")), state);
  const std::string logAfterSecond = ReadFileText(bbs.File("KIVO.LOG"));
  ASSERT_EQ(logAfterSecond.substr(0, logAfterFirst.size()), logAfterFirst);
  const std::vector<std::string> all = DosLines(bbs.File("KIVO.LOG"));
  ASSERT_EQ(all.size(), 8u);
  EXPECT_TRUE(IsLogLine(all[5], '>', "1", "Scanning RA Logfile....."));
  EXPECT_TRUE(IsLogLine(all[6], '!', "1", "No Users found in RA Logfile!"));
  EXPECT_EQ(all[7], "");
}

TEST(KivoProgram, RunWithACallerInTheLogLeavesTheNoCallerReportOut) {
  SampleBbs bbs;
  ASSERT_TRUE(ExitedWith(RunIn(bbs), 0));  // a first run, without a caller, sets the system up
  const std::string logBefore = ReadFileText(bbs.File("KIVO.LOG"));
  bbs.WriteRaLog(
      "----------  Sat 05 Dec 2026, RemoteAccess 2.62\r\n"
      "+ 05-Dec 09:58:01 RA01 John Smith on-line at 2400 bps\r\n"
      "+ 05-Dec 09:59:40 RA01 John Smith off-line\r\n");
  KivoResult result = RunIn(bbs);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string log = ReadFileText(bbs.File("KIVO.LOG"));
  ASSERT_EQ(log.substr(0, logBefore.size()), logBefore);
  EXPECT_EQ(log.find("No Users found", logBefore.size()), std::string::npos);
  EXPECT_EQ(result.TextAt(1, 6).find("No users found"), std::string::npos);
}

struct FatalCase {
  std::string name;
  std::function<void(SampleBbs&)> arrange;
  std::map<std::string, std::optional<std::string>> env;
  int exitCode;
  // Rows and columns of texts the screen must show.
  std::vector<std::tuple<int, int, std::string>> texts;
  std::string path;    // what the Path line names (a piece of it); empty: no Path line
  std::string reason;  // the Reason line's words
  bool logged;         // the log could be named, so the screen's lines are in it
};

// The screen's first line of text, which standard error and the log begin with.
std::string Headline(const FatalCase& c) {
  std::string text = std::get<2>(c.texts.front());
  return text.substr(text.find_first_not_of(' '));
}

TEST(KivoProgram, FatalStartUpErrorsShowTheirScreenNameThePathAndTheReasonAndExitAtOnce) {
  const std::vector<FatalCase> cases = {
      {"no KIVO.CFG",
       [](SampleBbs& bbs) { std::filesystem::remove(bbs.File("KIVO.CFG")); },
       {},
       9,
       {{12, 6, "          !! Unable to open KIVO Configuration file !!"},
        {1, 8, "KIVO NEEDS to have a Configuration file in order to run..........."},
        {1, 12, "KIVO Aborting!"}},
       "/bbs/KIVO.CFG)",
       "not found",
       false},
      {"neither raPath nor RA",
       [](SampleBbs& bbs) { bbs.WriteConfig([](ConfigBuilder& c) { c.raPath(""); }); },
       {},
       1,
       {{1, 2, "Error 1: Make sure you have the RA Environment variable set in Autoexec.Bat"},
        {1, 3, "EG SET RA = C:\\RA"},
        {1, 5, "KIVO Aborting!"}},
       "",
       "neither KIVO.CFG nor RA names the RemoteAccess directory",
       true},
      {"RA set but empty",
       [](SampleBbs& bbs) { bbs.WriteConfig([](ConfigBuilder& c) { c.raPath(""); }); },
       {{"RA", ""}},
       1,
       {{1, 2, "Error 1: Make sure you have the RA Environment variable set in Autoexec.Bat"},
        {1, 5, "KIVO Aborting!"}},
       "",
       "neither KIVO.CFG nor RA names the RemoteAccess directory",
       true},
      {"no CONFIG.RA",
       [](SampleBbs& bbs) { std::filesystem::remove(bbs.ra() / "CONFIG.RA"); },
       {},
       2,
       {{12, 6, "Error 2: Config.Ra NOT found in the specified directory"},
        {1, 8, "KIVO Aborting!"}},
       "/ra/Config.Ra",
       "not found",
       true},
      {"RemoteAccess directory missing",
       [](SampleBbs& bbs) {
         bbs.WriteConfig([&](ConfigBuilder& c) { c.raPath((bbs.root() / "nowhere").string()); });
       },
       {},
       2,
       {{12, 6, "Error 2: Config.Ra NOT found in the specified directory"},
        {1, 8, "KIVO Aborting!"}},
       "/NOWHERE\\Config.Ra",
       "directory not found",
       true},
      {"drive C: without KIVO_DRIVES",
       [](SampleBbs& bbs) { bbs.WriteConfig([](ConfigBuilder& c) { c.raPath("C:\\RA"); }); },
       {},
       2,
       {{12, 6, "Error 2: Config.Ra NOT found in the specified directory"}},
       "C:\\RA\\Config.Ra",
       "drive not mapped in KIVO_DRIVES",
       true},
      {"no RemoteAccess log",
       [](SampleBbs& bbs) { std::filesystem::remove(bbs.ra() / "ra.log"); },
       {},
       6,
       {{1, 6, "The RA LogFile Cannot be opened"},
        {1, 8, "Either the path/logfile defined in Config.RA doesn't exist, OR"},
        {1, 9, "the RA log is locked by another process..."},
        {1, 11, "KIVO Aborting!"}},
       "/RA/RA.LOG",
       "not found",
       true},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SampleBbs bbs;
    c.arrange(bbs);
    KivoResult result = RunKivo({bbs.work(), c.env, {}});
    EXPECT_TRUE(ExitedWith(result, c.exitCode));
    ASSERT_TRUE(result.hasScreen);
    for (const auto& [column, row, text] : c.texts) {
      EXPECT_EQ(result.TextAt(column, row).substr(0, text.size()), text) << "row " << row;
      EXPECT_EQ(result.AttributeAt(column, row), kLightRedOnBlack) << "row " << row;
    }
    // Below the screen's own text, the path and the reason on lines of their own.
    const std::string screenText = result.out;
    EXPECT_NE(screenText.find("Reason: " + c.reason + "\n"), std::string::npos) << screenText;

    // Nobody watches standard output (a file), so the lines are on standard error too, each
    // behind the program's name.
    std::vector<std::string> errLines;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);) errLines.push_back(line);
    ASSERT_FALSE(errLines.empty());
    EXPECT_EQ(errLines.front(), "kivo: " + Headline(c));
    EXPECT_EQ(errLines.back(), "kivo: Reason: " + c.reason);
    if (!c.path.empty()) {
      ASSERT_GE(errLines.size(), 2u);
      EXPECT_EQ(errLines[errLines.size() - 2].substr(0, 12), "kivo: Path: ");
      EXPECT_NE(errLines[errLines.size() - 2].find(c.path), std::string::npos)
          << errLines[errLines.size() - 2];
    }

    // Once KIVO.CFG names the log, the screen's lines are warnings in it, the log being
    // created for them; KIVO.DAT is not made before start-up is through.
    EXPECT_EQ(std::filesystem::exists(bbs.File("KIVO.LOG")), c.logged);
    if (c.logged) {
      const std::vector<std::string> log = KivoLogTexts(bbs.File("KIVO.LOG"));
      EXPECT_NE(std::find(log.begin(), log.end(), "! " + Headline(c)), log.end());
      EXPECT_NE(std::find(log.begin(), log.end(), "! Reason: " + c.reason), log.end());
      if (!c.path.empty()) {
        EXPECT_NE(std::find_if(log.begin(), log.end(),
                               [&](const std::string& line) {
                                 return line.starts_with("! Path: ") &&
                                        line.find(c.path) != std::string::npos;
                               }),
                  log.end());
      }
    }
    EXPECT_FALSE(std::filesystem::exists(bbs.File("KIVO.DAT")));
  }
}

// KIVO_DRIVES may have blanks around its letters and directories; an entry that cannot be
// understood is reported once, with the whole value, on standard error and in the log.
TEST(KivoProgram, DriveMappingProblemsAreReportedOnceOnStandardErrorAndInTheLog) {
  struct Case {
    std::string drives;  // "%" stands for the drive's directory
    int exitCode;
    std::string problem;  // the line on standard error behind "kivo: "; empty: none
  };
  const std::vector<Case> cases = {
      {" c = % ; ", 0, ""},
      {"C=%;D:/mnt/d", 0,
       "KIVO_DRIVES=\"C=%;D:/mnt/d\": \"D:/mnt/d\" is not of the form X=/directory"},
      {"C:%", 2, "KIVO_DRIVES=\"C:%\": \"C:%\" is not of the form X=/directory"},
      {"C=%/missing", 2, "KIVO_DRIVES=\"C=%/missing\": drive C: %/missing is no directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drives);
    SampleBbs bbs;
    const std::filesystem::path drive = bbs.root() / "c";
    SampleBbs::WriteConfigRa(drive / "RA", (bbs.ra() / "ra.log").string());
    bbs.WriteConfig([](ConfigBuilder& b) { b.raPath("C:\\RA"); });
    auto expand = [&](std::string text) {
      for (size_t at; (at = text.find('%')) != std::string::npos;) {
        text.replace(at, 1, drive.string());
      }
      return text;
    };
    KivoResult result = RunKivo({bbs.work(), {{"KIVO_DRIVES", expand(c.drives)}}, {}});
    EXPECT_TRUE(ExitedWith(result, c.exitCode));
    const std::vector<std::string> log = KivoLogTexts(bbs.File("KIVO.LOG"));
    if (c.problem.empty()) {
      EXPECT_EQ(result.err, "");
      continue;
    }
    const std::string problem = expand(c.problem);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "kivo: " + problem) << result.err;
    EXPECT_EQ(result.err.find(problem, problem.size()), std::string::npos) << "reported twice";
    EXPECT_EQ(std::count(log.begin(), log.end(), "! " + problem), 1);
  }
}

TEST(KivoProgram, NodeTextComesFromTaskOrTheParameterAndFallsBackToOne) {
  struct Case {
    std::optional<std::string> task;
    std::vector<std::string> args;
    std::string node;
  };
  const std::vector<Case> cases = {
      {"3", {}, "3"},     {std::nullopt, {}, "1"}, {"", {}, "1"},
      {"0", {}, "1"},     {"256", {}, "1"},        {"ABC", {}, "1"},
      {"255", {}, "255"}, {"", {"7"}, "7"},        {std::nullopt, {"12"}, "12"},
      {"3", {"7"}, "3"},  {"", {"300"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TASK=" + c.task.value_or("(unset)") + " args=" + std::to_string(c.args.size()));
    SampleBbs bbs;
    KivoResult result = RunKivo({bbs.work(), {{"TASK", c.task}}, c.args});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> log = DosLines(bbs.File("KIVO.LOG"));
    ASSERT_GE(log.size(), 1u);
    EXPECT_TRUE(IsLogLine(log[0], '>', c.node, "KIVO v1.31 Log created"));
  }
}

TEST(KivoProgram, RemoteAccessDirectoryTakesTheNodeAndMayNameConfigRa) {
  struct Case {
    std::string raPath;             // in KIVO.CFG
    std::optional<std::string> ra;  // the environment variable
    std::string task;
    std::string configRaDir;  // below drive C, where CONFIG.RA is put
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"C:\\RA*N\\", std::nullopt, "3", "RA3", 0},
      {"c:\\ra*n", std::nullopt, "3", "ra3", 0},
      {"C:\\RA%TASK%\\", std::nullopt, "4", "RA4", 0},
      {"C:\\RA%NODE%", std::nullopt, "5", "RA5", 0},
      {"C:\\RA%TASK\\", std::nullopt, "6", "RA6", 0},
      {"C:\\N%NODE\\", std::nullopt, "7", "N7", 0},
      {"C:\\RA*N\\", std::nullopt, "0", "RA1", 0},  // node 0 counts as node 1
      {"", "C:\\RA\\CONFIG.RA", "1", "RA", 0},
      {"", "c:\\ra\\", "1", "ra", 0},
      {"C:\\RA\\", "C:\\ELSEWHERE", "1", "RA", 0},  // raPath wins over RA
      {"C:\\RA*N\\", std::nullopt, "5", "RA3", 2},  // the directory of another node
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("raPath=" + c.raPath + " RA=" + c.ra.value_or("(unset)") + " TASK=" + c.task);
    SampleBbs bbs;
    const std::filesystem::path drive = bbs.root() / "c";
    SampleBbs::WriteConfigRa(drive / c.configRaDir, (bbs.ra() / "ra.log").string());
    bbs.WriteConfig([&](ConfigBuilder& b) { b.raPath(c.raPath); });
    KivoResult result = RunKivo(
        {bbs.work(), {{"KIVO_DRIVES", "C=" + drive.string()}, {"RA", c.ra}, {"TASK", c.task}}, {}});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  }
}

TEST(KivoProgram, LogNamesTakeTheNode) {
  SampleBbs bbs;
  // The engine's log in a lower-case directory named by a host path, and RemoteAccess's log
  // named with "*N" in CONFIG.RA; both are upper-cased by the engine.
  std::filesystem::create_directories(bbs.root() / "logs");
  bbs.WriteConfig(
      [&](ConfigBuilder& c) { c.logFile((bbs.root() / "logs" / "kivo*n.log").string()); });
  SampleBbs::WriteConfigRa(bbs.ra(), (bbs.ra() / "ra*N.log").string());
  WriteFileText(bbs.ra() / "ra2.log", "");

  KivoResult result = RunKivo({bbs.work(), {{"TASK", "2"}}, {}});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> log = DosLines(bbs.root() / "logs" / "KIVO2.LOG");
  ASSERT_EQ(log.size(), 5u);
  EXPECT_TRUE(IsLogLine(log[3], '!', "2", "No Users found in RA Logfile!"));
  EXPECT_FALSE(std::filesystem::exists(bbs.File("KIVO.LOG")));

  // Node 3 has no RemoteAccess log of its own.
  KivoResult other = RunKivo({bbs.work(), {{"TASK", "3"}}, {}});
  EXPECT_TRUE(ExitedWith(other, 6));

  // A name without a directory is in the current directory.
  bbs.WriteConfig([](ConfigBuilder& c) { c.logFile("Kivo*N.Log"); });
  KivoResult third = RunKivo({bbs.work(), {{"TASK", "2"}}, {}});
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_TRUE(std::filesystem::exists(bbs.File("KIVO2.LOG")));
}

TEST(KivoProgram, RuntimeErrorsOnTheSystemsOwnFilesEndTheRunWithTheirNumber) {
  struct Case {
    std::string name;
    std::function<void(SampleBbs&)> arrange;
    int exitCode;
    std::string file;  // named by the report
  };
  const std::vector<Case> cases = {
      {"short KIVO.CFG",
       [](SampleBbs& bbs) {
         WriteFileBytes(bbs.File("KIVO.CFG"), std::vector<uint8_t>(47288 + 100, 0));
       },
       100, "KIVO.CFG"},
      {"short CONFIG.RA",
       [](SampleBbs& bbs) {
         WriteFileBytes(bbs.ra() / "CONFIG.RA", std::vector<uint8_t>(6330, 0));
       },
       100, "Config.Ra"},
      {"KIVO.DAT too short for its record",
       [](SampleBbs& bbs) { WriteFileText(bbs.File("KIVO.DAT"), "broken"); }, 100, "KIVO.DAT"},
      {"KIVO.DAT that cannot be opened",
       [](SampleBbs& bbs) { std::filesystem::create_directory(bbs.File("KIVO.DAT")); }, 5,
       "KIVO.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleBbs bbs;
    c.arrange(bbs);
    const bool brokenStateFile = std::filesystem::exists(bbs.File("KIVO.DAT"));
    const std::string stateBefore =
        brokenStateFile && std::filesystem::is_regular_file(bbs.File("KIVO.DAT"))
            ? ReadFileText(bbs.File("KIVO.DAT"))
            : std::string();
    KivoResult result = RunIn(bbs);
    EXPECT_TRUE(ExitedWith(result, c.exitCode));
    EXPECT_NE(result.err.find("Runtime error " + std::to_string(c.exitCode)), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(c.file), std::string::npos) << result.err;
    if (!stateBefore.empty()) {
      // A broken state file is reported, not replaced.
      EXPECT_EQ(ReadFileText(bbs.File("KIVO.DAT")), stateBefore);
    }
  }
}

}  // namespace
}  // namespace kivo::test
