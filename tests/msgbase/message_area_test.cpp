// Opening and closing areas by identifier, and the texts of the message base codes.
#include "msgbase/message_area.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/hudson_area.h"
#include "msgbase/jam_area.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// An identifier is a format letter and then the location: "h005" plus a directory is Hudson board
// 5 there, "j" plus a path is a JAM base.
TEST(OpenAreaTest, FirstCharacterSelectsTheFormatInEitherCase) {
  TempDir tmp;
  // The JAM base has to exist first: opening one whose files are missing fails, as the last
  // OpenAreaTest shows, while a missing Hudson base is created.
  MakeEmptyJamBase(tmp / "base");

  // Unlike HudsonId, this puts no slash behind the directory; MSGINFO.BBS must still land inside
  // it.
  std::unique_ptr<MessageArea> hudson = OpenArea("h005" + tmp.path().string());
  ASSERT_TRUE(hudson);
  auto* h = dynamic_cast<HudsonArea*>(hudson.get());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->board(), 5);
  EXPECT_TRUE(fs::exists(tmp / "MSGINFO.BBS"));  // a missing base is made at open
  EXPECT_TRUE(CloseArea(std::move(hudson)));

  std::unique_ptr<MessageArea> jam = OpenArea("j" + (tmp / "base").string());
  ASSERT_TRUE(jam);
  EXPECT_NE(dynamic_cast<JamArea*>(jam.get()), nullptr);
  EXPECT_TRUE(CloseArea(std::move(jam)));
}

TEST(OpenAreaTest, AnyOtherIdentifierOpensNothing) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  for (const char* id : {"", "X005", "005", " H005", "Q"}) {
    // The preset 1234 proves that OpenArea itself stores 0 when no format matches. PostToArea
    // relies on that 0 to tell an unknown identifier from a failed open.
    uint16_t code = 1234;
    EXPECT_FALSE(OpenArea(id, &code)) << id;
    EXPECT_EQ(code, 0) << id;
  }
  // With the working directory moved to the empty tmp, a file created under a relative path would
  // show up here.
  EXPECT_TRUE(fs::is_empty(tmp.path()));
  EXPECT_FALSE(CloseArea(nullptr));
}

TEST(OpenAreaTest, IdentifierIsCutTo128CharactersBehindItsLetter) {
  JamArea area;
  std::string path(200, 'p');
  area.SetLocation(path);
  // 124 characters and a four-character extension such as ".jhr" make 128.
  EXPECT_EQ(area.basePath(), std::string(124, 'p'));
  uint16_t code = 0;
  // 129 characters behind "J": the base path is their first 124, whose files do not exist.
  EXPECT_FALSE(OpenArea("J" + path, &code));
  // A nonzero code means the letter was recognised and the open itself failed.
  EXPECT_EQ(code, 2);
}

TEST(MessageBaseCodeTest, TextsForTheLog) {
  EXPECT_EQ(DescribeMessageBaseCode(msgbase::kLockRefused), "lock refused");
  EXPECT_EQ(DescribeMessageBaseCode(msgbase::kTextFileFull), "text file full");
  EXPECT_EQ(DescribeMessageBaseCode(msgbase::kInconsistentBase), "inconsistent message base");
  EXPECT_EQ(DescribeMessageBaseCode(msgbase::kNumbersExhausted),
            "highest message number 65535 reached");
  EXPECT_EQ(DescribeMessageBaseCode(msgbase::kBoardOutOfRange), "board number outside 1 to 200");
  // A code without a text of its own is shown as a DOS error with its number.
  EXPECT_EQ(DescribeMessageBaseCode(39), "DOS error 39");
}

}  // namespace
}  // namespace kivo::test
