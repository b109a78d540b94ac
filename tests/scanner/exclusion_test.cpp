// EXCLUDE.CTL: whole-line matches regardless of case and trailing blanks, with leading blanks
// significant, in lists written with any line end.
#include "engine/exclusion.h"

#include <gtest/gtest.h>

#include "engine/session_pass.h"
#include "tests/scanner/installation.h"

namespace kivo::test {
namespace {

TEST(Exclusion, MatchingRules) {
  struct Case {
    std::vector<std::string> lines;
    std::string name;
    ExclusionAnswer answer;
  } cases[] = {
      {{"Jane Doe", "john smith   "}, "John Smith", ExclusionAnswer::kListed},
      {{"JOHN SMITH"}, "John Smith  ", ExclusionAnswer::kListed},
      {{"  John Smith"}, "John Smith", ExclusionAnswer::kNotListed},
      {{"John"}, "John Smith", ExclusionAnswer::kNotListed},
      {{"John Smith Jr"}, "John Smith", ExclusionAnswer::kNotListed},
      {{}, "John Smith", ExclusionAnswer::kNotListed},
      // A blank line matches nobody, not even a caller whose name is blank.
      {{"", "   "}, "", ExclusionAnswer::kNotListed},
      {{"John Smith\tX"}, "John Smith", ExclusionAnswer::kNotListed},
      // Of a longer line only its first 255 characters count.
      {{std::string(255, 'A') + "John Smith"}, "John Smith", ExclusionAnswer::kNotListed},
      {{std::string(255, 'A') + "rest"}, std::string(255, 'a'), ExclusionAnswer::kListed},
  };
  for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
    for (const Case& c : cases) {
      TempDir dir;
      WriteExcludeList(dir / "EXCLUDE.CTL", c.lines, lineEnd);
      EXPECT_EQ(FindInExclusionList(c.name, (dir / "EXCLUDE.CTL").string()), c.answer)
          << c.name << " / " << testing::PrintToString(c.lines) << " / "
          << testing::PrintToString(lineEnd);
    }
  }
  TempDir dir;
  EXPECT_EQ(FindInExclusionList("John Smith", (dir / "EXCLUDE.CTL").string()),
            ExclusionAnswer::kNoList);
  // The last line needs no line end; an end-of-file mark ends the list.
  WriteFileText(dir / "A.CTL", "Jane\r\nJohn Smith");
  EXPECT_EQ(FindInExclusionList("John Smith", (dir / "A.CTL").string()), ExclusionAnswer::kListed);
  WriteFileText(dir / "B.CTL", "Jane\r\n\x1AJohn Smith\r\n");
  EXPECT_EQ(FindInExclusionList("John Smith", (dir / "B.CTL").string()),
            ExclusionAnswer::kNotListed);
}

TEST(Exclusion, SessionOfAListedCaller) {
  Installation bbs;
  RaLogBuilder log(0);
  log.Session("John Smith").Logoff();
  bbs.WriteLog(log);

  bbs.WriteExclude({"JOHN SMITH  "});
  bbs.RunPass();
  EXPECT_TRUE(bbs.State()->userExcluded());

  // A new session of a caller who is no longer listed; then one without any list at all.
  bbs.WriteExclude({"Jane Doe"});
  log.Session("John Smith").Logoff();
  bbs.WriteLog(log);
  bbs.RunPass();
  EXPECT_FALSE(bbs.State()->userExcluded());

  std::filesystem::remove(bbs.work() / "EXCLUDE.CTL");
  log.Session("John Smith").Logoff();
  bbs.WriteLog(log);
  std::unique_ptr<RunContext> ctx = bbs.Context();
  RunExclusionTest(*ctx);
  EXPECT_EQ(Installation::ResultText(*ctx), "EXCLUDE.CTL not Found!!!");
  EXPECT_FALSE(ctx->state->userExcluded());
}

}  // namespace
}  // namespace kivo::test
