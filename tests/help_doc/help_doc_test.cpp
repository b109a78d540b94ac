// KIVO.DOC, the manual that the editor's help viewer shows: every help topic of the editor is a
// line number of the file, and the viewer puts that line at the top of its window, so each
// topic line must hold the heading of its subject. The viewer keeps at most 80 characters of a
// line and at most 2400 lines, and shows the bytes as code page 437.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {
namespace {

namespace fs = std::filesystem;

// docs/KIVO.DOC of the source tree this test was compiled from.
fs::path ManualPath() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "docs" / "KIVO.DOC";
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string Upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return result;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The title of a heading line, or empty when the line is no heading. A heading is a chapter
// or section number ("7" or "7.1"), two blanks and the title, which may be followed, after
// three or more blanks, by the screen it belongs to.
std::string HeadingTitle(std::string_view line) {
  size_t pos = 0;
  while (pos < line.size() && IsDigit(line[pos])) ++pos;
  if (pos == 0) return {};
  if (pos < line.size() && line[pos] == '.') {
    const size_t dot = ++pos;
    while (pos < line.size() && IsDigit(line[pos])) ++pos;
    if (pos == dot) return {};
  }
  if (line.substr(pos, 2) != "  " || pos + 2 >= line.size() || line[pos + 2] == ' ') return {};
  std::string_view title = line.substr(pos + 2);
  return std::string(title.substr(0, title.find("   ")));
}

struct Topic {
  int line;                        // the help topic: a 1-based line number of KIVO.DOC
  std::vector<std::string> words;  // what the heading's title must hold, in any case
};

// Every topic the editor opens the viewer at, with the subject of its screen.
const std::vector<Topic> kTopics = {
    // the message kinds' lists of the Normal and Midnight menus
    {400, {"WELCOME"}},
    {408, {"UPLOAD"}},
    {421, {"WATCHDOG"}},
    {431, {"CARRIER DROP"}},
    {460, {"TIMES ON"}},
    {472, {"KEYWORD"}},
    {492, {"NTH CALLS"}},
    {541, {"DAILY REPORT"}},
    {551, {"WEEKLY REPORT"}},
    {563, {"BIRTHDAY"}},
    {575, {"REGULAR"}},
    {597, {"MONTHLY"}},
    {619, {"YEARLY"}},
    {635, {"SUBS EXPIRY"}},
    // the shell, the System and Externals menus and the System setup form
    {731, {"MENU BAR"}},
    {767, {"EXTERNAL PROGRAMS"}},
    {830, {"SYSTEM MENU"}},
    {863, {"SYSOP'S NAME"}},
    {870, {"SYSTEM NAME"}},
    {872, {"SYSTEM SETUP"}},
    {882, {"TEMPLATE DIRECTORY"}},
    {898, {"LOGFILE"}},
    {911, {"CONFIG.RA"}},
    // the fields of the message forms and of the default message form
    {929, {"ACTIVE"}},
    {942, {"FILE ATTACH"}},
    {958, {"AREA TYPE"}},
    {965, {"MSG TYPE"}},
    {981, {"TEMPLATE FILENAME"}},
    {992, {"DEFAULT", "AREA TYPES"}},
    {1014, {"CO-SYSOP"}},
    {1028, {"MSG AREA"}},
    {1040, {"SUBJECT"}},
    {1045, {"POST TO"}},
    {1047, {"POST TO", "NETMAIL"}},
    {1058, {"TIMES ON", "CALLS"}},
    {1068, {"KEYWORD", "DEFAULT AREAS"}},  // the KeyWord field and the default areas share it
    {1075, {"DAY OF WEEK"}},
    {1087, {"FREQUENCY"}},
    {1093, {"DATE TO POST", "DAY"}},
    {1100, {"MONTH"}},
    {1110, {"DAYS TO EXPIRY"}},
    {1124, {"DOOR STRINGS"}},
    // the Externals menu and the program form
    {1160, {"EXTERNALS MENU"}},
    {1170, {"ACTIVE", "PROGRAM"}},
    {1182, {"COMMAND"}},
    {1197, {"FREQUENCY", "PROGRAM"}},
    {1203, {"DATE TO PROCESS"}},
    {1211, {"MONTH", "DAY"}},
    // the Reports menu
    {1239, {"CONFIGURATION REPORTS"}},
    // the dialogs of the message forms
    {1261, {"CONDITIONS/ACTIONS"}},
    {1264, {"ECHOMAIL"}},
    {1280, {"ORIGIN LINE"}},
    {1294, {"NETMAIL"}},
    {1320, {"SECURITY LEVELS"}},
    {1333, {"AGES"}},
    {1350, {"FLAGS", "CONDITIONS"}},
    {1362, {"GROUP", "CONDITION"}},
    {1364, {"FLAGS", "ACTIONS"}},
    {1371, {"SEX"}},
    {1374, {"LANGUAGE"}},
    {1406, {"ALTER SECLEVEL"}},
    {1415, {"CHANGE SECLEVEL"}},
    {1424, {"INCREASE"}},
    {1438, {"DECREASE"}},
    {1476, {"GROUP", "ACTION"}},
    {1485, {"RESET", "COUNTERS"}},
};

class HelpDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(ManualPath())) << ManualPath();
    lines_ = ReadLines(ManualPath());
  }
  std::vector<std::string> lines_;
};

TEST_F(HelpDocTest, EveryTopicLineHoldsTheHeadingOfItsSubject) {
  for (const Topic& topic : kTopics) {
    SCOPED_TRACE("topic " + std::to_string(topic.line));
    ASSERT_LE(topic.line, static_cast<int>(lines_.size()));
    const std::string& line = lines_[static_cast<size_t>(topic.line - 1)];
    const std::string title = Upper(HeadingTitle(line));
    EXPECT_FALSE(title.empty()) << "no heading: \"" << line << "\"";
    for (const std::string& word : topic.words) {
      EXPECT_NE(title.find(word), std::string::npos)
          << "\"" << word << "\" missing in \"" << line << "\"";
    }
  }
}

TEST(HelpDocHeadingTest, TellsHeadingsFromText) {
  EXPECT_EQ(HeadingTitle("7.1  WELCOME                     Normal > Welcome..."), "WELCOME");
  EXPECT_EQ(HeadingTitle("10  EXTERNAL PROGRAMS"), "EXTERNAL PROGRAMS");
  EXPECT_EQ(HeadingTitle("Posted after a session in which the caller"), "");
  EXPECT_EQ(HeadingTitle("  2   file not found"), "");
  EXPECT_EQ(HeadingTitle("1. Make the KIVO directory"), "");
  EXPECT_EQ(HeadingTitle("7.  WELCOME"), "");
}

TEST_F(HelpDocTest, FitsTheViewerAsPlainText) {
  EXPECT_LT(lines_.size(), 2400u);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_LE(line.size(), 80u) << line;
    const bool printable =
        std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= 32 && c <= 126; });
    EXPECT_TRUE(printable) << "not plain ASCII (or a CR or a tab): " << line;
  }
}

}  // namespace
}  // namespace kivo
