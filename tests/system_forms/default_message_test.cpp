// The Default message configuration form, driven from the System pull-down, and the area type
// switch and area field it shares with the message forms.
#include <gtest/gtest.h>

#include <string>

#include "tests/system_forms/form_fixture.h"

namespace kivo::test {
namespace {

// Screen positions: the form's frame starts at (3,3).
constexpr int kTypeColumn = 21;
constexpr int kSysopTypeRow = 6;
constexpr int kAreaColumn = 15;
constexpr int kSysopAreaRow = 9;
constexpr int kUserAreaRow = 17;
constexpr int kRefusalColumn = 7;
constexpr int kSysopRefusalRow = 10;
constexpr const char* kRefusal = "(Hudson areas must be below 200)";

const ByteRange kSysopArea = SetupField(102, 60);
const ByteRange kUserArea = SetupField(163, 60);

class DefaultMessageTest : public FormFixture {
 protected:
  void PrepareAreas(const std::string& sysop, const std::string& user) {
    Prepare([&](KivoConfig& config) {
      config.main().setup().setDefaultSysopArea(sysop);
      config.main().setup().setDefaultUserArea(user);
    });
  }
  // Opens the form from the pull-down, plays `form` in it and closes the pull-down.
  void RunForm(const Keys& form) {
    Keys keys;
    keys.Down().Enter();
    for (KeyCode key : form.codes()) keys.Key(key);
    RunSystem(keys.Esc());
  }
  std::string SysopArea() const { return Stored().main().setup().defaultSysopArea(); }
  std::string UserArea() const { return Stored().main().setup().defaultUserArea(); }
};

TEST_F(DefaultMessageTest, HudsonAboveTwoHundredIsRefusedAndAJamPathIsStored) {
  PrepareAreas("H000", "H000");
  RunForm(Keys()
              .Enter()
              .Type("201")
              .Enter()  // refused: the field is entered again
              .Type("42")
              .Enter()
              .Space()
              .Enter()
              .Type("c:\\jam\\users")
              .Enter()
              .Esc());
  // Opened on the defaults: Hudson, board 000.
  EXPECT_EQ(TextAt(ScreenAtKey(2), kTypeColumn, kSysopTypeRow, 6), "Hudson");
  EXPECT_EQ(TextAt(ScreenAtKey(2), kAreaColumn, kSysopAreaRow, 3), "000");
  // The key after the refused 201 is read with the refusal shown; it is gone after 42.
  EXPECT_EQ(TextAt(ScreenAtKey(7), kRefusalColumn, kSysopRefusalRow, 32), kRefusal);
  EXPECT_EQ(TextAt(ScreenAtKey(10), kRefusalColumn, kSysopRefusalRow, 32), std::string(32, ' '));
  EXPECT_EQ(SysopArea(), "H042");
  EXPECT_EQ(UserArea(), "JC:\\JAM\\USERS");
  EXPECT_EQ(TextAt(ScreenAtKey(25), kAreaColumn, kUserAreaRow, 13), "C:\\JAM\\USERS ");
  ExpectOnlyChanged({kSysopArea, kUserArea});
}

TEST_F(DefaultMessageTest, HudsonBoardsZeroToTwoHundred) {
  struct Case {
    std::string typed;
    std::string stored;  // empty: refused
  } cases[] = {
      {"0", "H000"}, {"", "H000"}, {"7", "H007"}, {"200", "H200"}, {"201", ""}, {"999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PrepareAreas("H042", "H000");
    // A refused number is followed by Esc in the field entered again.
    RunForm(Keys().Enter().ClearField().Type(c.typed).Enter().Esc());
    EXPECT_EQ(SysopArea(), c.stored.empty() ? "H042" : c.stored);
    EXPECT_EQ(EverShown(kRefusal), c.stored.empty());
  }
}

TEST_F(DefaultMessageTest, ChangingTheTypeClearsTheAreaAlsoWhenLeftWithEsc) {
  struct Case {
    const char* name;
    Keys keys;
    std::string stored;
  } cases[] = {
      {"to JAM, Esc", Keys().Space().Esc(), "J"},
      {"to JAM and back", Keys().Space().Space().Enter().Esc(), "H042"},
      {"to JAM, path", Keys().Space().Enter().Type("C:\\A").Enter().Esc(), "JC:\\A"},
      {"Esc in the field restores", Keys().Enter().Type("7").Esc(), "H042"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareAreas("H042", "JC:\\OLD");
    RunForm(c.keys);
    EXPECT_EQ(SysopArea(), c.stored);
    EXPECT_EQ(UserArea(), "JC:\\OLD");
  }
}

TEST_F(DefaultMessageTest, JamPathIsCutToSixtyWithItsLetterAndHostPathsKeepTheirCase) {
  PrepareAreas("JC:\\OLD", "J/old");
  const std::string longPath = "C:\\" + std::string(57, 'A');  // 60 characters
  RunForm(Keys().Enter().Type(longPath).Enter().Enter().Type("/srv/Jam/Users").Enter().Esc());
  EXPECT_EQ(SysopArea(), ("J" + longPath).substr(0, 60));
  EXPECT_EQ(UserArea(), "J/srv/Jam/Users");
}

TEST_F(DefaultMessageTest, StatusTextsAndHelpTopics) {
  PrepareAreas("H000", "H000");
  const KeyCode f1 = FunctionKey(1);
  RunForm(Keys().Key(f1).Enter().Key(f1).Esc());
  EXPECT_EQ(help_.topics, (std::vector<int>{992, 1068}));
  EXPECT_EQ(TextAt(ScreenAtKey(2), 19, 24, 47), "Set area type - Hudson or JAM (Space to toggle)");
  EXPECT_EQ(TextAt(ScreenAtKey(4), 19, 24, 53),
            "Message area number (Hudson) OR path + filename (JAM)");
}

}  // namespace
}  // namespace kivo::test
