// The built kivomsg: --help and --version, a usage error, and a base listed end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

// Takes the program from the directory named by KIVO_BIN_DIR. With the variable unset it throws,
// so the calling test fails at once.
std::filesystem::path Kivomsg() {
  const char* dir = std::getenv("KIVO_BIN_DIR");
  if (dir == nullptr) throw std::runtime_error("KIVO_BIN_DIR is not set");
  return std::filesystem::path(dir) / "kivomsg";
}

TEST(KivomsgProgram, HelpVersionAndUsageError) {
  TempDir tmp;
  const ProgramResult help = RunProgram({Kivomsg(), "--help"}, tmp.path());
  EXPECT_EQ(help.exitCode, 0);
  // Only the first line of the help and the mention of --kludges are pinned, so the other text can
  // change without breaking this test.
  EXPECT_TRUE(help.output.starts_with("Usage: kivomsg [OPTION]... AREA [NUMBER]...\n"))
      << help.output;
  EXPECT_NE(help.output.find("--kludges"), std::string::npos);

  const ProgramResult version = RunProgram({Kivomsg(), "-V"}, tmp.path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "kivomsg (KIVO v1.31+), the message lister of KIVO\n");

  // H001 is given so that the unknown option, not a lacking area, is what gets reported.
  const ProgramResult wrong = RunProgram({Kivomsg(), "--frobnicate", "H001"}, tmp.path());
  EXPECT_EQ(wrong.exitCode, 64);
  EXPECT_EQ(wrong.output,
            "kivomsg: unknown option --frobnicate\nTry 'kivomsg --help' for more information.\n");
}

TEST(KivomsgProgram, ListsABaseWrittenByTheWriter) {
  TempDir tmp;
  std::filesystem::create_directories(tmp / "mb");
  Post post;
  post.from = "Kivo";
  post.to = "Mike Harbour";
  post.subject = "Daily report";
  post.date = "12-05-26";
  post.time = "10:00";
  // A failed post ends the test here, since the listing below needs that message.
  ASSERT_EQ(PostToArea(HudsonId(3, tmp / "mb"), post), 0);
  const ProgramResult run =
      RunProgram({Kivomsg(), "H003", "--base", (tmp / "mb").string()}, tmp.path());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The whole output is compared, so column widths count too: each column is as wide as its
  // longest cell plus two spaces. "Mike Harbour" has 12 characters, so Subject starts 14 after To.
  EXPECT_EQ(run.output, "board 3 of the Hudson base in " + (tmp / "mb").string() +
                            ": 1 message\n"
                            "Num  From  To            Subject       Date            Attributes\n"
                            "  1  Kivo  Mike Harbour  Daily report  12-05-26 10:00  Loc\n");
}

}  // namespace
}  // namespace kivo::test
