// The external program form, driven from the Externals pull-down and the program lists: the
// command-line check with the program search, the schedules and their refusals, and where
// each group lies in block 3 of KIVO.$$$.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/le_bytes.h"
#include "tests/system_forms/form_fixture.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Screen positions: the form's frame starts at (3,3).
constexpr int kCommandColumn = 14;
constexpr int kCommandRow = 7;
constexpr int kScheduleRow = 9;

enum Group { kRegular = 0, kMonthly = 1, kYearly = 2 };  // their order in the pull-down

class ExternalProgramTest : public FormFixture {
 protected:
  ExternalProgramTest() {
    fs::create_directories(drive() / "bin");
    WriteFileText(drive() / "bin" / "maint.exe", "#!/bin/sh\n");
    fs::permissions(drive() / "bin" / "maint.exe", fs::perms(0755));
    SetEnv("PATH", "C:\\BIN");
  }

  // Opens program `number` of `group`, plays `form` in its form, then leaves the list and the
  // pull-down.
  void RunForm(Group group, int number, const Keys& form) {
    Keys keys;
    keys.Down(group).Enter().Down(number - 1).Enter();
    for (KeyCode key : form.codes()) keys.Key(key);
    RunExternals(keys.Esc().Esc());
  }

  ExternalConfig Slot(Group group, int number) {
    stored_ = Stored();
    switch (group) {
      case kRegular:
        return stored_.externals().regularExternals(number);
      case kMonthly:
        return stored_.externals().monthlyExternals(number);
      case kYearly:
        return stored_.externals().yearlyExternals(number);
    }
    return stored_.externals().regularExternals(number);
  }

  // Keys of the form: Active kept, `command` typed over the command line, the schedule left
  // with Esc.
  static Keys CommandKeys(const std::string& command) {
    return Keys().Enter().ClearField().Type(command).Enter().Esc();
  }

 private:
  KivoConfig stored_;
};

TEST_F(ExternalProgramTest, CommandIsStoredWithTheExtensionTheSearchFound) {
  const std::string hostCommand = (drive() / "bin" / "maint.exe").string() + " -P";
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"MAINT -P", "MAINT.EXE -P"},
      {"maint -P", "MAINT.EXE -P"},  // a name without extension is upper-cased
      {"MAINT.EXE -P", "MAINT.EXE -P"},
      {"maint.exe /x", "maint.exe /x"},  // one with an extension is kept as typed
      {"MAINT-P", "MAINT.EXE -P"},       // split at "-": a blank keeps the engine's split
      {"MAINT/P", "MAINT.EXE /P"},
      {"MAINT.", "MAINT.EXE"},
      {"C:\\BIN\\MAINT -P", "C:\\BIN\\MAINT.EXE -P"},
      {hostCommand, hostCommand},
      {"", ""},  // an empty command is accepted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Prepare();
    RunForm(kMonthly, 1, CommandKeys(c.typed));
    EXPECT_EQ(Slot(kMonthly, 1).commandLine(), c.stored);
    EXPECT_FALSE(EverShown("File not found!!!"));
    ExpectOnlyChanged({ExternalSlot(ExternalsBlock::kMonthly, 1)});
  }
}

TEST_F(ExternalProgramTest, ProgramFoundNowhereIsRefusedAndEditedAgain) {
  Prepare();
  const Keys form = Keys()
                        .Enter()
                        .Type("NOWHERE -X")
                        .Enter()  // refused
                        .Enter()  // closes the warning
                        .Key(keys::kHome)
                        .Key(keys::kDelete, 7)
                        .Type("MAINT")
                        .Enter()
                        .Esc();
  RunForm(kRegular, 1, form);
  // Keys 0 and 1 open the form; the warning waits for key 14, then the field for key 15 with
  // the refused text.
  EXPECT_TRUE(Shows(ScreenAtKey(14), "File not found!!!"));
  EXPECT_EQ(TextAt(ScreenAtKey(15), kCommandColumn, kCommandRow, 11), "NOWHERE -X ");
  EXPECT_EQ(Slot(kRegular, 1).commandLine(), "MAINT.EXE -X");
}

TEST_F(ExternalProgramTest, EscInTheCommandRestoresItAndGoesOnToTheSchedule) {
  struct Case {
    const char* name;
    Keys command;
  } cases[] = {
      {"typed over", Keys().Type("NOWHERE").Esc()},
      {"after a refusal", Keys().Type("NOWHERE").Enter().Enter().Esc()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare([](KivoConfig& config) {
      config.externals().monthlyExternals(2).setCommandLine("OLD.EXE");
    });
    Keys form = Keys().Enter();
    for (KeyCode key : c.command.codes()) form.Key(key);
    RunForm(kMonthly, 2, form.Type("5").Enter().Esc());
    EXPECT_EQ(Slot(kMonthly, 2).commandLine(), "OLD.EXE");
    EXPECT_EQ(Slot(kMonthly, 2).runDay(), 5);
  }
}

TEST_F(ExternalProgramTest, DaysAboveThirtyOneAndMonthsAboveTwelveAreRefused) {
  Prepare([](KivoConfig& config) {
    config.externals().monthlyExternals(1).setRunDay(15);
    config.externals().yearlyExternals(1).setRunDay(15);
  });
  // Active and the empty command kept; 32 refused, a key, then 0.
  RunForm(kMonthly, 1, Keys().Enter(2).Type("32").Enter().Enter().Type("0").Enter().Esc());
  EXPECT_TRUE(EverShown("Day must be 1-31!"));
  EXPECT_EQ(Slot(kMonthly, 1).runDay(), 0);

  RunForm(kYearly, 1,
          Keys()
              .Enter(2)
              .Type("13")
              .Enter()
              .Enter()  // "Month must be 1-12!"
              .Type("12")
              .Enter()
              .Type("32")
              .Enter()
              .Enter()  // "Day must be 1-31!"
              .Type("31")
              .Enter()
              .Esc());
  EXPECT_TRUE(EverShown("Month must be 1-12!"));
  EXPECT_TRUE(EverShown("Day must be 1-31!"));
  EXPECT_EQ(Slot(kYearly, 1).runMonth(), 12);
  EXPECT_EQ(Slot(kYearly, 1).runDay(), 31);
  ExpectOnlyChanged(
      {ExternalSlot(ExternalsBlock::kMonthly, 1), ExternalSlot(ExternalsBlock::kYearly, 1)});
}

TEST_F(ExternalProgramTest, EachGroupIsWrittenAtItsPlaceInBlockThree) {
  Prepare();
  // Active on, a command, the schedule; then Esc in Active.
  RunForm(kRegular, 1, Keys().Space().Enter().Type("MAINT").Enter().Type("7").Enter().Esc());
  RunForm(kRegular, 10, Keys().Space().Enter().Enter().Type("999").Enter().Esc());
  RunForm(kYearly, 1, Keys().Space().Enter().Enter().Type("3").Enter().Type("4").Enter().Esc());
  RunForm(kMonthly, 1, Keys().Space().Enter().Enter().Type("9").Enter().Esc());

  const std::vector<uint8_t> image = ReadFileBytes(work() / "KIVO.$$$");
  const size_t block = KivoConfig::kExternalsOffset;
  auto i16 = [&](size_t at) { return LoadI16(image.data() + at); };
  // Regular 1 at 0: active, "MAINT.EXE", frequency 7.
  EXPECT_EQ(image[block + 0], 1);
  EXPECT_EQ(std::string(image.begin() + block + 2, image.begin() + block + 2 + image[block + 1]),
            "MAINT.EXE");
  EXPECT_EQ(i16(block + 66), 7);
  // Regular 10 at 9 x 68.
  EXPECT_EQ(image[block + 612], 1);
  EXPECT_EQ(i16(block + 612 + 66), 999);
  // Yearly 1 at 680: month at 64, day at 62.
  EXPECT_EQ(image[block + 680], 1);
  EXPECT_EQ(i16(block + 680 + 64), 3);
  EXPECT_EQ(i16(block + 680 + 62), 4);
  // Monthly 1 at 1360.
  EXPECT_EQ(image[block + 1360], 1);
  EXPECT_EQ(i16(block + 1360 + 62), 9);
  ExpectOnlyChanged(
      {ExternalSlot(0, 1), ExternalSlot(0, 10), ExternalSlot(680, 1), ExternalSlot(1360, 1)});
}

TEST_F(ExternalProgramTest, LayoutStatusTextsAndHelpTopics) {
  Prepare([](KivoConfig& config) { config.externals().regularExternals(3).setFrequency(5); });
  const KeyCode f1 = FunctionKey(1);
  // F1 in the pull-down, the list, Active, Command and Frequency.
  Keys keys;
  keys.Key(f1).Enter().Key(f1).Down(2).Enter().Key(f1).Enter().Key(f1).Enter().Key(f1).Esc();
  RunExternals(keys.Esc().Esc());
  EXPECT_EQ(help_.topics, (std::vector<int>{1160, 767, 1170, 1182, 1197}));
  const TextScreen& form = ScreenAtKey(6);
  EXPECT_EQ(TextAt(form, 58, 4, 16), " Regular program");
  EXPECT_EQ(TextAt(form, 61, 5, 8), "Number 3");
  EXPECT_EQ(TextAt(form, 14, 5, 18), " Active.......[ ] ");
  EXPECT_EQ(TextAt(form, 5, kScheduleRow, 23), "Frequency  005  (0-999)");
  EXPECT_EQ(TextAt(form, 19, 24, 40), "Enable/disable program (Space to toggle)");
  EXPECT_EQ(TextAt(ScreenAtKey(8), 19, 24, 50),
            "Enter the command line for the external program...");
  EXPECT_EQ(TextAt(ScreenAtKey(10), 19, 24, 42), "How often (in days) to run this program...");
  EXPECT_EQ(TextAt(ScreenAtKey(2), 19, 24, 52),
            "Select the program number (up, down, Enter = Select)");
}

}  // namespace
}  // namespace kivo::test
