// The engine log: the line format, the header of a new log, the binding of the log name from
// KIVO.CFG before every line, and appends from several processes at once.
#include "engine/engine_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"

namespace kivo {
namespace {

using test::ReadFileText;
using test::ScopedCwd;
using test::TempDir;
using test::WriteFileText;

LocalDateTime At(int day, int month, int hour, int minute, int second) {
  LocalDateTime t;
  t.year = 2026;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

void WriteConfigWithLog(const std::string& logFile) {
  ConfigBuilder().logFile(logFile).WriteTo(".");
}

class EngineLog : public testing::Test {
 protected:
  TempDir dir_;
  ScopedCwd cwd_{dir_.path()};
  FakeClock clock_{At(5, 12, 9, 7, 3)};
  ScopedClock scoped_{clock_};
};

TEST_F(EngineLog, LinesCarryMarkerDateTimeAndNode) {
  WriteConfigWithLog("");
  LogLine(LogType::kInfo, "John Smith was on-line", "1");
  clock_.Set(At(15, 1, 23, 59, 58));
  LogLine(LogType::kWarning, "No further action taken.", "12");
  LogBlankLine("12");
  EXPECT_EQ(ReadFileText("KIVO.LOG"),
            "> 05-Dec 09:07:03 KV01 John Smith was on-line\r\n"
            "! 15-Jan 23:59:58 KV012 No further action taken.\r\n"
            "\r\n");
}

TEST_F(EngineLog, StartLogWritesTheHeaderOnlyIntoANewLog) {
  WriteConfigWithLog("");
  StartLog("3");
  EXPECT_EQ(ReadFileText("KIVO.LOG"), "> 05-Dec 09:07:03 KV03 KIVO v1.31 Log created\r\n\r\n");

  WriteFileText("KIVO.LOG", "earlier lines\r\n");
  StartLog("3");
  EXPECT_EQ(ReadFileText("KIVO.LOG"), "earlier lines\r\n");
}

TEST_F(EngineLog, LogNameIsUpperCasedWithTheNode) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"KIVO*N.LOG", "3", "KIVO3.LOG"},
      {"kivo*n.log", "3", "KIVO3.LOG"},
      {"C:\\LOGS\\K*N_*N.LOG", "12", "C:\\LOGS\\K12_12.LOG"},
      {"", "3", "KIVO.LOG"},
      {"node.log", "3", "NODE.LOG"},
  };
  for (const auto& [configured, node, bound] : cases) {
    WriteConfigWithLog(configured);
    EXPECT_EQ(OpenLog(node), bound) << configured;
  }
}

TEST_F(EngineLog, EveryLineRebindsTheNameFromKivoCfg) {
  WriteConfigWithLog("FIRST.LOG");
  LogLine(LogType::kInfo, "one", "1");
  WriteConfigWithLog("SECOND.LOG");
  LogLine(LogType::kInfo, "two", "1");
  EXPECT_EQ(ReadFileText("FIRST.LOG"), "> 05-Dec 09:07:03 KV01 one\r\n");
  EXPECT_EQ(ReadFileText("SECOND.LOG"), "> 05-Dec 09:07:03 KV01 two\r\n");

  // A KIVO.CFG that has gone keeps the log where it was.
  std::filesystem::remove("KIVO.CFG");
  LogLine(LogType::kInfo, "three", "1");
  EXPECT_EQ(ReadFileText("SECOND.LOG"),
            "> 05-Dec 09:07:03 KV01 two\r\n> 05-Dec 09:07:03 KV01 three\r\n");
}

TEST_F(EngineLog, ALogMovedAwayBetweenLinesIsStartedAgain) {
  WriteConfigWithLog("");
  StartLog("1");
  std::filesystem::rename("KIVO.LOG", "KIVO.OLD");
  LogLine(LogType::kWarning, "after rotation", "1");
  EXPECT_EQ(ReadFileText("KIVO.LOG"), "! 05-Dec 09:07:03 KV01 after rotation\r\n");
}

// The log stays open from line to line, and every line goes to the file at the log's name: a
// new file another program put in its place gets the next line, and a piece of a line a dead
// run left behind this process's last line is closed before the next.
TEST_F(EngineLog, EveryLineGoesToTheFileAtTheLogsName) {
  WriteConfigWithLog("");
  LogLine(LogType::kInfo, "first", "1");
  WriteFileText("NEW.LOG", "a new log\r\n");
  std::filesystem::rename("NEW.LOG", "KIVO.LOG");
  LogLine(LogType::kInfo, "second", "1");
  EXPECT_EQ(ReadFileText("KIVO.LOG"), "a new log\r\n> 05-Dec 09:07:03 KV01 second\r\n");

  {
    std::ofstream log("KIVO.LOG", std::ios::binary | std::ios::app);
    log << "! 05-Dec 09:07:03 KV02 cut sh";
  }
  LogLine(LogType::kInfo, "third", "1");
  EXPECT_EQ(ReadFileText("KIVO.LOG"),
            "a new log\r\n> 05-Dec 09:07:03 KV01 second\r\n! 05-Dec 09:07:03 KV02 cut sh\r\n"
            "> 05-Dec 09:07:03 KV01 third\r\n");
}

TEST_F(EngineLog, ALogInAMissingDirectoryIsARuntimeError) {
  WriteConfigWithLog("NODIR\\KIVO.LOG");
  try {
    StartLog("1");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 3);
  }
}

// The log keeps whole lines: a line a full disk cuts short is taken out again, and one that a
// dead run left cut short is closed before the next line.
TEST_F(EngineLog, ACutLineNeverGluesItselfToTheNextLine) {
  WriteConfigWithLog("");
  WriteFileText("KIVO.LOG", "> 05-Dec 09:07:02 KV01 whole\r\n! 05-Dec 09:07:02 KV01 cut sh");
  LogLine(LogType::kInfo, "next", "1");
  EXPECT_EQ(ReadFileText("KIVO.LOG"),
            "> 05-Dec 09:07:02 KV01 whole\r\n! 05-Dec 09:07:02 KV01 cut sh\r\n"
            "> 05-Dec 09:07:03 KV01 next\r\n");

  // A file size limit that lets only part of a line in: the run stops with 101, and the log
  // holds what it held.
  const std::string before = ReadFileText("KIVO.LOG");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{before.size() + 10, before.size() + 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      LogLine(LogType::kWarning, "a line longer than the room left", "1");
    } catch (const RuntimeError& error) {
      _exit(error.number() == 101 ? 0 : 1);
    }
    _exit(2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileText("KIVO.LOG"), before);
  LogLine(LogType::kInfo, "with room again", "1");
  EXPECT_EQ(ReadFileText("KIVO.LOG"), before + "> 05-Dec 09:07:03 KV01 with room again\r\n");
}

TEST_F(EngineLog, UnknownTypeWritesNothing) {
  WriteConfigWithLog("");
  LogLine(static_cast<LogType>(3), "never", "1");
  EXPECT_FALSE(std::filesystem::exists("KIVO.LOG"));
}

constexpr int kProcesses = 6;
constexpr int kLines = 150;

// kProcesses children append kLines lines each to the log at once; the log must then hold
// `before` lines before theirs and every line of every child whole, once.
void ExpectEveryLineOfProcessesAtOnce(size_t before) {
  std::vector<pid_t> children;
  for (int p = 1; p <= kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      try {
        for (int i = 0; i < kLines; ++i) {
          LogLine(LogType::kInfo, "line " + std::to_string(i) + " of node " + std::to_string(p),
                  std::to_string(p));
        }
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // Each line without its date and time ("> DD-Mon HH:MM:SS ", 18 characters).
  const std::string text = ReadFileText("KIVO.LOG");
  std::multiset<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    const std::string line = text.substr(start, end - start);
    lines.insert(line.size() > 18 ? line.substr(18) : line);
    start = end + 2;
  }
  EXPECT_EQ(start, text.size());
  EXPECT_EQ(lines.size(), before + kProcesses * kLines);
  for (int p = 1; p <= kProcesses; ++p) {
    const std::string node = std::to_string(p);
    for (int i = 0; i < kLines; ++i) {
      ASSERT_EQ(lines.count("KV0" + node + " line " + std::to_string(i) + " of node " + node), 1u)
          << "node " << p << " line " << i;
    }
  }
}

// Several nodes share one log: every line of every process must arrive whole. The real clock
// runs here, since the lock retries pause through it.
TEST(EngineLogShared, ConcurrentAppendsKeepEveryLine) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  WriteConfigWithLog("");
  StartLog("1");
  ExpectEveryLineOfProcessesAtOnce(2);
}

// The children of a process that holds the log open share its open file, and with it its
// lock: each opens a log of its own, so that their lines still keep off each other.
TEST(EngineLogShared, ChildrenOfAProcessWithTheLogOpenKeepEveryLine) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  WriteConfigWithLog("");
  LogLine(LogType::kInfo, "the parent's line", "9");
  ExpectEveryLineOfProcessesAtOnce(1);
}

}  // namespace
}  // namespace kivo
