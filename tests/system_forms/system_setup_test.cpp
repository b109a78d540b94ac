// The System setup form, driven from the System pull-down: the RemoteAccess path lookup, the
// template directory check with its question, the log directory check, and what reaches
// KIVO.$$$ (only the fields edited).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "editor/system_forms/setup_paths.h"
#include "tests/system_forms/form_fixture.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Screen positions of the values: the form's frame starts at (3,3).
constexpr int kValueColumn = 12;
constexpr int kTemplateRow = 10;
constexpr int kRaRow = 16;

const ByteRange kTemplateDir = SetupField(224, 60);
const ByteRange kRaPath = SetupField(285, 60);
const ByteRange kLogFile = SetupField(346, 60);

class SystemSetupTest : public FormFixture {
 protected:
  // A configuration whose template directory and log file pass the checks unchanged.
  void PrepareInstalled(const std::string& raPath = "C:\\RA\\") {
    Prepare([&](KivoConfig& config) {
      SystemSetup setup = config.main().setup();
      setup.setTemplateDir("C:\\KIVO\\");
      setup.setLogFile("KIVO*N.LOG");
      setup.setRaPath(raPath);
    });
  }
  SystemSetup StoredSetup() {
    stored_ = Stored();
    return stored_.main().setup();
  }

 private:
  KivoConfig stored_;
};

TEST_F(SystemSetupTest, RemoteAccessPathFromTheEnvironmentOrWhyNot) {
  fs::create_directories(drive() / "ra");
  WriteFileText(drive() / "ra" / "config.ra", "");
  fs::create_directories(drive() / "empty");
  const std::string hostRa = (drive() / "ra").string();
  struct Case {
    std::optional<std::string> ra;
    std::string shown;
    std::string stored;
  } cases[] = {
      {std::nullopt, "SET RA path NOT found!!!!", ""},
      {"", "SET RA path NOT found!!!!", ""},
      {"c:\\nothere", "Path to RA NOT found!!!", ""},
      {"D:\\RA", "Path to RA NOT found!!!", ""},  // an unmapped drive
      {"c:\\empty", "CONFIG.RA NOT found!!!", ""},
      {"c:\\ra", "C:\\RA", "C:\\RA"},  // found without regard to case, stored upper case
      {hostRa, hostRa, hostRa},        // a host path keeps its case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ra.value_or("(unset)"));
    SetEnv("RA", c.ra);
    Prepare();
    RunSystem(Keys().Enter().Esc().Esc());
    // The form waits in its first field with the lookup's answer in the last one.
    EXPECT_EQ(TextAt(ScreenAtKey(1), kValueColumn, kRaRow, static_cast<int>(c.shown.size()) + 1),
              c.shown + " ");
    EXPECT_EQ(StoredSetup().raPath(), c.stored);
    EXPECT_EQ(StoredSetup().logFile(), "KIVO*N.LOG");  // an empty log file is filled in on opening
    ExpectOnlyChanged({kRaPath, kLogFile});
  }
}

TEST_F(SystemSetupTest, FailedLookupIsNeverStoredEvenAfterPassingItsField) {
  Prepare([](KivoConfig& config) { config.main().setup().setTemplateDir("C:\\KIVO\\"); });
  // All five fields with Enter, then Esc in the first one again.
  RunSystem(Keys().Enter().Enter(5).Esc().Esc());
  // The field went through with a "\" appended, and is shown without it.
  EXPECT_EQ(TextAt(ScreenAtKey(6), kValueColumn, kRaRow, 26), "SET RA path NOT found!!!! ");
  EXPECT_EQ(StoredSetup().raPath(), "");
  ExpectOnlyChanged({kLogFile});
}

TEST_F(SystemSetupTest, LookupOnlyWhenThePathIsEmptyOrABackslash) {
  fs::create_directories(drive() / "RA");
  WriteFileText(drive() / "RA" / "CONFIG.RA", "");
  SetEnv("RA", "C:\\RA");
  PrepareInstalled("\\");
  RunSystem(Keys().Enter().Esc().Esc());
  EXPECT_EQ(StoredSetup().raPath(), "C:\\RA");

  PrepareInstalled("C:\\OTHER\\");
  RunSystem(Keys().Enter().Esc().Esc());
  EXPECT_EQ(StoredSetup().raPath(), "C:\\OTHER\\");
  ExpectOnlyChanged({});
}

TEST_F(SystemSetupTest, TypedRemoteAccessPathGetsOneBackslash) {
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"c:\\bbs\\ra", "C:\\BBS\\RA\\"},  // typed letters are upper-cased
      {"C:\\RA\\\\", "C:\\RA\\"},
      {"", ""},  // an empty entry stays empty: the engine then uses RA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PrepareInstalled();
    RunSystem(Keys().Enter().Enter(4).ClearField().Type(c.typed).Enter().Esc().Esc());
    EXPECT_EQ(StoredSetup().raPath(), c.stored);
    ExpectOnlyChanged({kRaPath});
  }
}

TEST_F(SystemSetupTest, NamesAreStoredAsTyped) {
  PrepareInstalled();
  RunSystem(Keys().Enter().Type("Joe Sysop").Enter().Type("The Board").Enter().Esc().Esc());
  EXPECT_EQ(StoredSetup().sysopName(), "Joe Sysop");
  EXPECT_EQ(StoredSetup().systemName(), "The Board");
  ExpectOnlyChanged({SetupField(0, 50), SetupField(51, 50)});
}

// Keys that open the form, type `text` into the template directory and leave in the log
// field; `answer` is pressed between.
Keys TemplateKeys(const std::string& text, const Keys& answer = Keys()) {
  Keys keys;
  keys.Enter().Enter(2).ClearField().Type(text).Enter();
  for (KeyCode key : answer.codes()) keys.Key(key);
  return keys.Esc().Esc();
}

TEST_F(SystemSetupTest, RelativeTemplateDirectoryIsMadeAbsoluteInDriveForm) {
  fs::create_directories(work() / "templates");
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"TEMPLATES", "C:\\KIVO\\TEMPLATES\\"},
      {"\\TEMPLATES", "C:\\KIVO\\TEMPLATES\\"},
      {"templates\\", "C:\\KIVO\\TEMPLATES\\"},
      {"C:\\KIVO\\TEMPLATES", "C:\\KIVO\\TEMPLATES\\"},
      {"", "C:\\KIVO\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PrepareInstalled();
    RunSystem(TemplateKeys(c.typed));
    EXPECT_EQ(StoredSetup().templateDir(), c.stored);
    EXPECT_FALSE(EverShown("Warning"));
    ExpectOnlyChanged({kTemplateDir});
  }
}

TEST_F(SystemSetupTest, CurrentDirectoryOutsideEveryDriveGivesAHostPath) {
  fs::create_directories(work() / "TEMPLATES");
  SetEnv("KIVO_DRIVES", "C=" + (drive() / "elsewhere").string());
  PrepareInstalled();
  RunSystem(TemplateKeys("TEMPLATES"));
  EXPECT_EQ(StoredSetup().templateDir(), fs::current_path().string() + "/TEMPLATES\\");
  EXPECT_FALSE(EverShown("Warning"));
}

TEST_F(SystemSetupTest, MissingTemplateDirectoryIsCreatedOnYes) {
  PrepareInstalled();
  RunSystem(TemplateKeys("NEW\\SUB", Keys().Key(CharKey('y'))));
  EXPECT_TRUE(EverShown("Directory Does NOT Exist!!!"));
  EXPECT_TRUE(EverShown("Create Directory Yes/No?"));
  EXPECT_TRUE(EverShown("Directory Created...."));
  EXPECT_TRUE(fs::is_directory(work() / "NEW" / "SUB"));
  EXPECT_EQ(StoredSetup().templateDir(), "C:\\KIVO\\NEW\\SUB\\");
  ExpectOnlyChanged({kTemplateDir});
}

TEST_F(SystemSetupTest, NoOrEscKeepsTheTypedDirectoryWithoutCreatingIt) {
  for (KeyCode answer : {CharKey('N'), keys::kEscape}) {
    PrepareInstalled();
    // Other keys are ignored while the question waits.
    RunSystem(TemplateKeys("NEW", Keys().Key(CharKey('x')).Key(answer)));
    EXPECT_EQ(EverShown("KIVO requires this directory"), answer != keys::kEscape);
    EXPECT_FALSE(fs::exists(work() / "NEW"));
    EXPECT_EQ(StoredSetup().templateDir(), "C:\\KIVO\\NEW\\");
  }
}

TEST_F(SystemSetupTest, DirectoryThatCannotBeCreatedKeepsTheQuestionOpen) {
  WriteFileText(work() / "NEW", "a file in the way");
  PrepareInstalled();
  const Keys keys = TemplateKeys("NEW\\SUB", Keys().Key(CharKey('Y')).Key(CharKey('n')));
  RunSystem(keys);
  // The key after Y (the third last) is read with the refusal and the question on the screen.
  const TextScreen& afterYes = ScreenAtKey(keys.codes().size() - 3);
  EXPECT_TRUE(Shows(afterYes, "Cannot create directory!"));
  EXPECT_TRUE(Shows(afterYes, "Create Directory Yes/No?"));
  EXPECT_EQ(StoredSetup().templateDir(), "C:\\KIVO\\NEW\\SUB\\");
}

TEST_F(SystemSetupTest, UnmappedDriveIsReportedWithoutTheQuestion) {
  PrepareInstalled();
  const Keys keys = TemplateKeys("D:\\TPL");
  RunSystem(keys);
  EXPECT_TRUE(EverShown("Drive does NOT exist!!!"));
  EXPECT_FALSE(EverShown("Create Directory"));
  EXPECT_EQ(StoredSetup().templateDir(), "D:\\TPL\\");
  // The redraw before the log field (its key is the second last) shows the stored value.
  EXPECT_EQ(TextAt(ScreenAtKey(keys.codes().size() - 2), kValueColumn, kTemplateRow, 8),
            "D:\\TPL\\ ");
}

TEST_F(SystemSetupTest, LogFileInAMissingDirectoryFallsBackToTheDefault) {
  fs::create_directories(drive() / "logs");
  fs::create_directories(drive() / "kivo1");
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"C:\\NOLOGS\\KIVO*N.LOG", "KIVO*N.LOG"},
      {"D:\\LOGS\\KIVO.LOG", "KIVO*N.LOG"},
      {"/no/such/dir/kivo.log", "KIVO*N.LOG"},
      {"C:\\LOGS\\KIVO*N.LOG", "C:\\LOGS\\KIVO*N.LOG"},  // found without regard to case
      {"C:\\KIVO*N\\NODE.LOG", "C:\\KIVO*N\\NODE.LOG"},  // the directory read for node 1
      {"NODE*N.LOG", "NODE*N.LOG"},                      // no directory: always passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PrepareInstalled();
    RunSystem(Keys().Enter().Enter(3).Type(c.typed).Enter().Esc().Esc());
    EXPECT_EQ(StoredSetup().logFile(), c.stored);
    EXPECT_EQ(EverShown("Directory Does NOT Exist!!!"), c.stored != c.typed);
    ExpectOnlyChanged({kLogFile});
  }
}

TEST_F(SystemSetupTest, StatusTextsAndHelpFollowTheActiveField) {
  PrepareInstalled();
  const KeyCode f1 = FunctionKey(1);
  RunSystem(Keys()
                .Enter()
                .Key(f1)
                .Enter()
                .Key(f1)
                .Enter()
                .Key(f1)
                .Enter()
                .Key(f1)
                .Enter()
                .Key(f1)
                .Esc()
                .Esc());
  EXPECT_EQ(help_.topics, (std::vector<int>{863, 870, 882, 898, 911}));
  EXPECT_EQ(TextAt(ScreenAtKey(1), 19, 24, 19), "The Sysop's Name...");
  EXPECT_EQ(TextAt(ScreenAtKey(3), 19, 24, 23), "The Name of your BBS...");
  EXPECT_EQ(TextAt(ScreenAtKey(9), 19, 24, 49),
            "Full path to Config.RA (Path only, NO filename!).");
  // The active label is white, the others are not.
  EXPECT_EQ(ScreenAtKey(1).At(7, 5).attribute & 0x0F, 15);
  EXPECT_NE(ScreenAtKey(1).At(7, 7).attribute & 0x0F, 15);
}

TEST(CurrentDirectoryName, DriveFormUnderTheMostSpecificMappingElseTheHostPath) {
  TempDir temp;
  fs::create_directories(temp / "c" / "ra" / "sub");
  ScopedEnv drives("KIVO_DRIVES",
                   "C=" + (temp / "c").string() + "/;D=" + (temp / "c" / "ra").string());
  struct Case {
    fs::path cwd;
    std::string name;  // empty: the host path
  } cases[] = {
      {temp / "c", "C:"},
      {temp / "c" / "ra", "D:"},
      {temp / "c" / "ra" / "sub", "D:\\SUB"},
      {temp.path(), ""},
  };
  for (const Case& c : cases) {
    ScopedCwd cwd(c.cwd);
    const std::string expected = c.name.empty() ? fs::current_path().string() : c.name;
    EXPECT_EQ(editor::CurrentDirectoryName(), expected) << c.cwd;
  }
}

}  // namespace
}  // namespace kivo::test
