// The demo program end to end: it builds its sample BBS, replays its callers through the
// built engine and prints what was posted; the temporary directory it used is gone afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

struct DemoRun {
  int exitCode = -1;
  std::string out;
};

DemoRun RunCommand(const std::string& command) {
  DemoRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The demo, in a temporary directory below `tmp`, or kept in `keep`.
DemoRun RunDemo(const std::filesystem::path& tmp, const std::string& keep = "") {
  const char* bin = std::getenv("KIVO_BIN_DIR");
  if (bin == nullptr) throw std::runtime_error("KIVO_BIN_DIR is not set");
  return RunCommand("TMPDIR='" + tmp.string() + "' '" + bin + "/kivo-demo' --kivo '" + bin +
                    "/kivo' --kivomsg '" + bin + "/kivomsg' --templates '" + KIVO_SOURCE_TEMPLATES +
                    "'" + (keep.empty() ? "" : " --dir '" + keep + "'") + " 2>&1");
}

// The line after the line `heading` of `text`.
std::string LineAfter(const std::string& text, const std::string& heading) {
  const size_t at = text.find(heading + "\n");
  if (at == std::string::npos) return "";
  const size_t start = at + heading.size() + 1;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(Demo, ShowsWhatEachCallerGotAndLeavesNothingBehind) {
  TempDir tmp;
  const DemoRun run = RunDemo(tmp.path());
  ASSERT_EQ(run.exitCode, 0) << run.out;

  // One sample of each kind the demo configures, as kivomsg reads them back from the bases.
  for (const char* text : {
           "  $ kivomsg 'C:\\RA\\MSGBASE' 1-\n    Message 1, board 1\n",
           "Subject:    New User Report #1",
           "  $ kivomsg 'JC:\\RA\\JAM\\WELCOME' 1-\n    Message 1\n",
           "Subject:    Welcome to Harbour Lights BBS",
           "\n    Hello Jane,\n",
           "Subject:    Carrier Drop Report #1",
           "Subject:    Thanks for the Upload",
           "    HARBOUR.ZIP\n    TIDES.TXT\n",
           "    To:         Anna Deck\n    Subject:    WatchDog Report #1",
           "    bob123\n    Bob123\n    bobby\n",
           "Subject:    Call number 100!",
           "Subject:    Sorry I missed your page",
           "USERS.BBS: Jane Doe's security level changed from 10 to 20.",
           "User is Excluded!",
           "(nothing: the last session in the log was handled already)",
           "which found both bases consistent.",
       }) {
    EXPECT_NE(run.out.find(text), std::string::npos) << "missing \"" << text << "\"\n" << run.out;
  }
  // Every metastring was replaced; the excluded caller got his report only.
  EXPECT_EQ(run.out.find("%USER"), std::string::npos) << run.out;
  const size_t dave = run.out.find("Caller 4: Dave Black");
  ASSERT_NE(dave, std::string::npos);
  EXPECT_EQ(run.out.find("To:         Dave Black", dave), std::string::npos) << run.out;

  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace kivo::test

namespace kivo::test {
namespace {

TEST(Demo, AKeptBbsEndsWithTheCommandsThatRunTheEngineAndTheListerOnIt) {
  TempDir tmp;
  const std::string kept = (tmp.path() / "bbs").string();
  const DemoRun run = RunDemo(tmp.path(), kept);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("\nThe sample BBS is kept in " + kept + ".\n"), std::string::npos);

  const std::string engine =
      LineAfter(run.out,
                "Run the engine on it as node 1 after a caller (append a session to "
                "RA/RA.LOG first):");
  ASSERT_FALSE(engine.empty()) << run.out;
  const DemoRun again = RunCommand(engine + " 2>&1");
  EXPECT_EQ(again.exitCode, 0) << engine << "\n" << again.out;
  EXPECT_NE(again.out.find("Same user as on previous run"), std::string::npos) << again.out;

  const std::string lister = LineAfter(run.out, "See what it posted:");
  const DemoRun listed = RunCommand(lister + " 2>&1");
  EXPECT_EQ(listed.exitCode, 0) << lister << "\n" << listed.out;
  EXPECT_NE(listed.out.find("the Hudson base in " + kept + "/RA/MSGBASE: 13 messages"),
            std::string::npos)
      << listed.out;
}

}  // namespace
}  // namespace kivo::test
