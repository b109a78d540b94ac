// kivocfg's command line, and a start without a terminal: nothing in the directory changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs kivocfg with `arguments` in `dir`, standard input from /dev/null and the outputs into
// files: no terminal anywhere.
ProgramRun RunWithoutTerminal(const fs::path& dir, const std::string& arguments) {
  const std::string command = "cd " + ShellQuote(dir.string()) + " && " + KivocfgCommand() + " " +
                              arguments + " < /dev/null > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(dir / "out.txt"),
                 ReadFileText(dir / "err.txt")};
  fs::remove(dir / "out.txt");
  fs::remove(dir / "err.txt");
  return run;
}

TEST(KivocfgCommandLine, HelpVersionAndUnknownOptions) {
  TempDir dir;
  for (const char* option : {"-V", "--version"}) {
    const ProgramRun run = RunWithoutTerminal(dir.path(), option);
    EXPECT_EQ(run.exitCode, 0);
    // The version and the build, as kivo and kivoupd say them.
    EXPECT_EQ(run.out.rfind("kivocfg (KIVO v1.31+), ", 0), 0u) << run.out;
  }
  for (const char* option : {"-h", "--help"}) {
    const ProgramRun run = RunWithoutTerminal(dir.path(), option);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: kivocfg", 0), 0u) << run.out;
  }
  const ProgramRun unknown = RunWithoutTerminal(dir.path(), "--colour");
  EXPECT_EQ(unknown.exitCode, 64);
  EXPECT_EQ(unknown.err.rfind("kivocfg: unknown option --colour\nUsage: kivocfg", 0), 0u)
      << unknown.err;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(KivocfgCommandLine, WithoutATerminalNothingIsTouched) {
  TempDir dir;
  const ProgramRun run = RunWithoutTerminal(dir.path(), "");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("needs a terminal"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace kivo::test
