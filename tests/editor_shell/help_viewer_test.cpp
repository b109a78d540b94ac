/*
 * Runs the help viewer on generated KIVO.DOC files in a temporary directory. Each generated line
 * carries its own number, so TopLine can read back from a screen which line the viewer had put at
 * the top. Show feeds the keys and returns when the viewer has closed, so the checks on its
 * display use the screens recorded at each key, and the live screen only tells whether everything
 * was put back. The last test leaves the viewer out and checks how the file is found and split
 * into lines.
 */
#include "editor/shell/help_viewer.h"

#include <gtest/gtest.h>

#include "editor/shell/help_file.h"
#include "editor/ui/colours.h"
#include "platform/memory_screen.h"
#include "tests/editor_shell/editor_bench.h"
#include "tests/editor_shell/editor_files.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

using editor::HelpFileViewer;

// The top line the viewer showed on a screen: row 2 holds it.
int TopLine(const TextScreen& screen) {
  const std::string row = TextAt(screen, 1, 2, 30);
  const std::string prefix = HelpLine(0).substr(0, HelpLine(0).size() - 1);
  // 0 stands for a row that is not a generated line; it cannot be mistaken for one, as their
  // numbers start at 1.
  if (row.compare(0, prefix.size(), prefix) != 0) return 0;
  return std::stoi(row.substr(prefix.size()));
}

std::string Counter(const TextScreen& screen) {
  std::string text = TextAt(screen, 55, 25, 26);
  // On an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // an empty string.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class HelpViewerTest : public testing::Test {
 protected:
  // The keys must end with one that closes the viewer, unless it is expected to return without
  // reading any. Each call makes a new viewer but uses the same keyboard, so the screens of a
  // second call follow those of the first.
  void Show(int topic, std::initializer_list<KeyCode> keys, std::string installedCopy = "") {
    bench.keyboard.Keys(keys);
    HelpFileViewer viewer(bench.screen, bench.keyboard, bench.windows, installedCopy);
    viewer.Show(topic);
  }
  const TextScreen& Seen(size_t i) { return bench.keyboard.screens()[i]; }

  TempDir dir;
  // The order of the members matters: the directory must exist before it is entered, and members
  // are destroyed in reverse, so `cwd` goes before `dir`.
  ScopedCwd cwd{dir.path()};
  EditorBench bench;
};

TEST_F(HelpViewerTest, OpensWithTheTopicAtTheTopAndLeavesTheScreenAsItWas) {
  WriteHelpFile(dir.path(), 1000);
  bench.screen.WriteText(10, 10, "before", 0x1E);
  const TextScreen before = bench.screen;
  Show(731, {keys::kEscape});

  const TextScreen& shown = Seen(0);
  EXPECT_EQ(TopLine(shown), 731);
  // Rows 2 to 24 hold 23 lines, so with 731 at the top the last one is 731 + 22 = 753. The blanks
  // added up to 20 characters check that nothing stands behind the text.
  EXPECT_EQ(TextAt(shown, 1, 24, 20), HelpLine(753) + std::string(20 - HelpLine(753).size(), ' '));
  EXPECT_EQ(shown.At(1, 2).attribute, editor::Attr(colour::kWhite, colour::kBlue));
  EXPECT_EQ(shown.At(80, 24).attribute, editor::Attr(colour::kWhite, colour::kBlue));
  EXPECT_EQ(TextAt(shown, 2, 1, 25), "The KIVO Help File Viewer");
  EXPECT_EQ(TextAt(shown, 2, 25, 10), " KIVO.DOC ");
  EXPECT_NE(TextAt(shown, 1, 25, 55).find(" Bytes free."), std::string::npos);
  EXPECT_EQ(shown.At(2, 25).attribute, editor::Attr(colour::kBlack, colour::kLightGrey));
  EXPECT_EQ(Counter(shown), "Line : 731");
  EXPECT_FALSE(shown.cursorVisible());

  EXPECT_EQ(DumpText(bench.screen), DumpText(before));
  EXPECT_EQ(DumpAttributes(bench.screen), DumpAttributes(before));
  EXPECT_EQ(bench.windows.depth(), 0u);
}

TEST_F(HelpViewerTest, KeysMoveTheTopLineWithinTheFile) {
  WriteHelpFile(dir.path(), 30);
  Show(731, {keys::kHome, keys::kUp, keys::kPageDown, keys::kHome, keys::kDown, keys::kEnd,
             keys::kDown, keys::kPageUp, CharKey('x'), keys::kEscape});
  // A topic past the end starts at the last page; End shows lines 8-30.
  const int expectedTop[] = {8, 1, 1, 8, 1, 2, 8, 8, 1, 1};
  // Screen i was taken before key i was handled, so entry i is the result of the keys before it.
  // The first is 30 - 23 + 1 = 8; Home gives 1, Up stays at 1, and Page Down stops at 8, the last
  // full page.
  for (size_t i = 0; i < std::size(expectedTop); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TopLine(Seen(i)), expectedTop[i]);
  }
  EXPECT_EQ(Counter(Seen(0)), "Line : 8 End of File");
  EXPECT_EQ(TextAt(Seen(0), 1, 24, static_cast<int>(HelpLine(30).size())), HelpLine(30));
  EXPECT_EQ(Counter(Seen(1)), "Line : 1");
}

TEST_F(HelpViewerTest, AShortFileStaysAtItsFirstLine) {
  WriteHelpFile(dir.path(), 5);
  Show(3, {keys::kEnd, keys::kEscape});
  for (const TextScreen& shown : bench.keyboard.screens()) {
    EXPECT_EQ(TopLine(shown), 1);
    EXPECT_EQ(Counter(shown), "Line : 1 End of File");
    // Five lines fill rows 2 to 6, so row 7 is the first one without text.
    EXPECT_EQ(TextAt(shown, 1, 7, 5), "     ");  // past the end: blank
    EXPECT_EQ(shown.At(1, 7).attribute, editor::Attr(colour::kWhite, colour::kBlue));
  }
}

TEST_F(HelpViewerTest, NoHelpFileOrAnEmptyOneDoesNothingVisible) {
  const TextScreen before = bench.screen;
  Show(731, {});
  // No recorded screen means that the viewer never waited for a key.
  EXPECT_EQ(bench.keyboard.screens().size(), 0u);
  WriteFileText(dir / "KIVO.DOC", "");
  Show(731, {});
  EXPECT_EQ(bench.keyboard.screens().size(), 0u);
  EXPECT_EQ(DumpText(bench.screen), DumpText(before));
  EXPECT_EQ(bench.windows.depth(), 0u);
}

TEST_F(HelpViewerTest, WithoutAHelpFileHereTheInstalledCopyIsShown) {
  const fs::path installed = dir / "share" / "KIVO.DOC";
  fs::create_directory(dir / "share");
  WriteFileText(installed, "installed help\r\n");
  Show(1, {keys::kEscape}, installed.string());
  ASSERT_EQ(bench.keyboard.screens().size(), 1u);
  EXPECT_EQ(TextAt(Seen(0), 1, 2, 14), "installed help");
  WriteHelpFile(dir.path(), 3);  // one here wins
  Show(1, {keys::kEscape}, installed.string());
  // The installed text does not begin like a generated line, so TopLine would give 0 for it; 1
  // shows that the file in the current directory was taken.
  EXPECT_EQ(TopLine(Seen(1)), 1);
}

TEST(HelpFile, LinesAreSplitCutAndCapped) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  // CR LF, a lone LF and a lone CR each end a line, 100 characters are cut to 80, an empty line is
  // kept, and the last line counts without a line end.
  std::string text = "first\r\nsecond\nthird\r" + std::string(100, 'x') + "\r\n\r\nlast";
  WriteFileText(dir / "kivo.doc", text);
  std::optional<std::string> path = editor::LocateHelpFile("");
  ASSERT_TRUE(path.has_value());
  std::optional<editor::HelpText> help = editor::ReadHelpFile(*path);
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->lines, (std::vector<std::string>{"first", "second", "third", std::string(80, 'x'),
                                                   "", "last"}));

  std::string many;
  for (int n = 1; n <= 2500; ++n) many += std::to_string(n) + "\r\n";
  WriteFileText(dir / "kivo.doc", many + "\x1a" + "after the end mark");
  help = editor::ReadHelpFile(*path);
  ASSERT_TRUE(help.has_value());
  ASSERT_EQ(help->lines.size(), editor::kHelpMaxLines);
  // The first 2400 lines are kept and the rest dropped, long before the end mark is reached.
  EXPECT_EQ(help->lines.back(), "2400");

  // The end mark 0x1A takes effect in the middle of a line: "two" before it still counts, and
  // "three" after it does not.
  WriteFileText(dir / "kivo.doc", "one\r\ntwo\x1a\r\nthree\r\n");
  help = editor::ReadHelpFile(*path);
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->lines, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace kivo::test
