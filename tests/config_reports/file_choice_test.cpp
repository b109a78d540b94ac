// Choosing the report file and the detail mode, through the Reports pull-down: the overwrite
// question, the directories made on the way, the ways to cancel, and that the reports only
// read the working copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/config_reports/report_fixture.h"
#include "tests/config_reports/small_config.h"

namespace kivo::test {
namespace {

using NameList = std::vector<std::string>;

// A plain substring search over the whole screen, so it proves that a text is shown but not where.
bool Shows(const std::string& screen, std::string_view text) {
  return screen.find(text) != std::string::npos;
}

class ReportFileChoice : public ReportsTest {
 protected:
  // The order matters: the configuration must be installed before its two files are read as the
  // snapshots that later checks compare with. The older REPORT.TXT gives the overwrite question
  // something to ask about.
  ReportFileChoice() {
    Install(SmallConfig());
    WriteFileText(dir() / "REPORT.TXT", "an older report");
    cfg_ = ReadFileBytes(dir() / "KIVO.CFG");
    workingCopy_ = ReadFileBytes(dir() / "KIVO.$$$");
  }

  // The system report of the small configuration, as a fresh file holds it.
  std::string SystemReport() { return RunReport(ReportItem::kSystem); }

  // Compares both files byte for byte with the snapshots, so even a rewrite that changes one byte
  // fails.
  void ExpectConfigurationUntouched() {
    EXPECT_TRUE(ReadFileBytes(dir() / "KIVO.CFG") == cfg_);
    EXPECT_TRUE(ReadFileBytes(dir() / "KIVO.$$$") == workingCopy_);
  }

  // KIVO.CFG as it was after Install.
  std::vector<uint8_t> cfg_;
  // KIVO.$$$ as it was after Install; a test that edits the working copy itself must take this
  // snapshot again.
  std::vector<uint8_t> workingCopy_;
};

TEST_F(ReportFileChoice, AnExistingFileAsksAndNAsksForTheNameAgain) {
  ScreenRecordingKeyboard keys(screen_);
  keys.Add(keys::kEnter);  // System Report
  keys.Type("report.txt");
  keys.Add(keys::kEnter);
  keys.Add(CharKey('x'));  // ignored
  keys.Add(keys::kF1);     // ignored
  keys.Add(CharKey('N'));
  keys.Type("OTHER.TXT");
  keys.Add(keys::kEnter);
  keys.Add(keys::kEscape);
  RunModule(keys);

  // Keys: Enter, 10 letters, Enter, then 'x' (key 12), F1, 'N' (key 14), then the name again.
  for (size_t n : {12u, 13u, 14u}) {
    const std::string screen = ScreenText(keys.ScreenAtKey(n));
    EXPECT_TRUE(Shows(screen, "░░ !!!WARNING!!! ░░")) << screen;
    EXPECT_TRUE(Shows(screen, "File already exists"));
    EXPECT_TRUE(Shows(screen, "OverWrite Y/N?"));
  }
  // Key 15 is the 'O' of OTHER.TXT, so this is the name field as it stands after 'N' and before
  // anything is typed. The old name is offered there, yet typing replaces it, since the file made
  // is OTHER.TXT.
  const std::string again = ScreenText(keys.ScreenAtKey(15));
  EXPECT_FALSE(Shows(again, "OverWrite Y/N?")) << again;
  EXPECT_TRUE(Shows(again, "Enter the Path and Filename for this Report..."));
  EXPECT_TRUE(Shows(again, "REPORT.TXT")) << "the name typed before is offered again";
  // F1 at the question must not have opened help. This is checked before SystemReport() runs the
  // module again.
  EXPECT_TRUE(help_.topics.empty());

  EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), "an older report");
  EXPECT_EQ(ReadFileText(dir() / "OTHER.TXT"), SystemReport());
  ExpectConfigurationUntouched();
}

TEST_F(ReportFileChoice, YInEitherCaseReplacesTheFile) {
  for (char yes : {'Y', 'y'}) {
    // Written anew for each letter. Without this the 'y' pass would start from the report that 'Y'
    // left and would succeed even if nothing was written.
    WriteFileText(dir() / "REPORT.TXT", "an older report");
    ScriptedKeyboard keys{};
    keys.Add(keys::kEnter);
    keys.Type("REPORT.TXT");
    keys.Add(keys::kEnter);
    keys.Add(CharKey(static_cast<uint8_t>(yes)));
    keys.Add(keys::kEscape);
    RunModule(keys);
    EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), SystemReport()) << yes;
  }
  // The full listing shows that replacing leaves no backup or temporary file.
  EXPECT_EQ(Names(), (NameList{"KIVO.$$$", "KIVO.CFG", "REPORT.TXT", "drive_c"}));
}

TEST_F(ReportFileChoice, EscAtTheQuestionAnEmptyNameAndEscInTheFieldCancel) {
  // In order: Esc at the overwrite question, Enter on an empty name, and Esc after typing NEW.
  // Each script ends with one more Esc, which closes the pull-down.
  const std::vector<std::vector<KeyCode>> scripts = {
      {keys::kEnter, CharKey('R'), CharKey('E'), CharKey('P'), CharKey('O'), CharKey('R'),
       CharKey('T'), CharKey('.'), CharKey('T'), CharKey('X'), CharKey('T'), keys::kEnter,
       keys::kEscape, keys::kEscape},
      {keys::kEnter, keys::kEnter, keys::kEscape},
      {keys::kEnter, CharKey('N'), CharKey('E'), CharKey('W'), keys::kEscape, keys::kEscape},
  };
  for (const std::vector<KeyCode>& script : scripts) {
    ScreenRecordingKeyboard keys(screen_);
    for (KeyCode key : script) keys.Add(key);
    RunModule(keys);
    // The last key is read by the pull-down again, with the dialogs gone.
    const std::string last = ScreenText(keys.ScreenAtKey(keys.keysRead() - 1));
    EXPECT_FALSE(Shows(last, "Enter the Path")) << last;
    EXPECT_TRUE(Shows(last, "System Report"));
  }
  EXPECT_EQ(ReadFileText(dir() / "REPORT.TXT"), "an older report");
  EXPECT_EQ(Names(), (NameList{"KIVO.$$$", "KIVO.CFG", "REPORT.TXT", "drive_c"}));
  ExpectConfigurationUntouched();
}

TEST_F(ReportFileChoice, MissingDirectoriesAreMade) {
  ScriptedKeyboard keys{};
  // The externals report has no detail window, hence the 0. The path is typed in lower case, but
  // the directories and the file are expected in upper case.
  AddReportKeys(keys, ReportItem::kExternals, "c:\\reports\\new\\cfg.txt", 0);
  RunModule(keys);
  const std::filesystem::path file = driveC() / "REPORTS" / "NEW" / "CFG.TXT";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(ReadFileText(file), RunReport(ReportItem::kExternals));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left beside the report";
}

TEST_F(ReportFileChoice, TheDetailModeWindow) {
  // '3' is ignored, F1 shows help, Esc cancels the report.
  ScreenRecordingKeyboard keys(screen_);
  // Four steps down from System Report, the first item, reach Global Report, the fifth.
  for (int i = 0; i < 4; ++i) keys.Add(keys::kDown);
  keys.Add(keys::kEnter);
  keys.Type("GLOBAL.TXT");
  keys.Add(keys::kEnter);
  keys.Add(CharKey('3'));
  keys.Add(keys::kF1);
  keys.Add(keys::kEscape);
  keys.Add(keys::kEscape);
  RunModule(keys);
  // Of the 20 keys, 0 to 3 move down, 4 is Enter, 5 to 14 the name, 15 Enter, 16 the '3' and 17
  // F1. So 20 - 3 = 17 is the window as F1 is read, still open after the ignored '3'. The two Escs
  // then cancel the window and close the pull-down.
  const std::string detail = ScreenText(keys.ScreenAtKey(keys.keysRead() - 3));
  EXPECT_TRUE(Shows(detail, "░░░ Select ░░░")) << detail;
  EXPECT_TRUE(Shows(detail, "1 - ALL details"));
  EXPECT_TRUE(Shows(detail, "2 - Only Active Messages"));
  EXPECT_EQ(help_.topics, std::vector<int>{1239});
  EXPECT_FALSE(std::filesystem::exists(dir() / "GLOBAL.TXT"));

  // The same item run to its end with '2', to show that the choice in the window reaches the
  // report.
  ScriptedKeyboard chosen{};
  AddReportKeys(chosen, ReportItem::kGlobal, "GLOBAL.TXT", '2');
  RunModule(chosen);
  EXPECT_EQ(ReadFileText(dir() / "GLOBAL.TXT"), RunReport(ReportItem::kGlobal, '2'));
}

TEST_F(ReportFileChoice, ThePullDownHelpAndItsItems) {
  ScreenRecordingKeyboard keys(screen_);
  keys.Add(keys::kF1);
  keys.Add(keys::kEscape);
  RunModule(keys);
  EXPECT_EQ(help_.topics, std::vector<int>{1239});
  // Key 0 is the first one read, so this is the pull-down as it opens, with the hint for its first
  // item.
  const std::string menu = ScreenText(keys.ScreenAtKey(0));
  for (const char* item : {"System Report..", "Normal msgs...", "Midnight msgs..", "Externals...",
                           "Global Report.."}) {
    EXPECT_TRUE(Shows(menu, item)) << item;
  }
  EXPECT_TRUE(Shows(menu, "Report of System configuration..."));
}

// The reports read the working copy, so what is not saved yet is reported, and they change
// neither file.
TEST_F(ReportFileChoice, UnsavedChangesAreReported) {
  // Loaded from and saved to KIVO.$$$ only, so KIVO.CFG keeps the old system name and the two
  // files differ from here on.
  KivoConfig config;
  ASSERT_TRUE(config.Load("KIVO.$$$").ok());
  config.main().setup().setSystemName("Not Saved Yet BBS");
  config.Save("KIVO.$$$");
  // The test changed the working copy itself, so the snapshot is taken again; with the
  // constructor's one the last check would fail although the report wrote nothing.
  workingCopy_ = ReadFileBytes(dir() / "KIVO.$$$");
  EXPECT_NE(RunReport(ReportItem::kSystem).find("System Name           : Not Saved Yet BBS\r\n"),
            std::string::npos);
  ExpectConfigurationUntouched();
}

}  // namespace
}  // namespace kivo::test
