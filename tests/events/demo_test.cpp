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

DemoRun RunDemo(const std::filesystem::path& tmp) {
  const char* bin = std::getenv("KIVO_BIN_DIR");
  if (bin == nullptr) throw std::runtime_error("KIVO_BIN_DIR is not set");
  const std::string command = "TMPDIR='" + tmp.string() + "' '" + bin + "/kivo-demo' --kivo '" +
                              bin + "/kivo' --templates '" + KIVO_SOURCE_TEMPLATES + "' 2>&1";
  DemoRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Demo, ShowsWhatEachCallerGotAndLeavesNothingBehind) {
  TempDir tmp;
  const DemoRun run = RunDemo(tmp.path());
  ASSERT_EQ(run.exitCode, 0) << run.out;

  // One sample of each kind the demo configures, as read back from the bases.
  for (const char* text : {
           "Subject: New User Report #1",
           "Subject: Welcome to Harbour Lights BBS",
           "      | Hello Jane,",
           "Subject: Carrier Drop Report #1",
           "Subject: Thanks for the Upload",
           "      | HARBOUR.ZIP\n      | TIDES.TXT\n",
           "      To:      Anna Deck\n      Subject: WatchDog Report #1",
           "      | bob123\n      | Bob123\n      | bobby\n",
           "Subject: Call number 100!",
           "Subject: Sorry I missed your page",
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
  EXPECT_EQ(run.out.find("To:      Dave Black", dave), std::string::npos) << run.out;

  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace kivo::test
