/*
 * Checks how the editor is left. A table of key scripts runs through MainLoop with a KIVO.CFG and
 * a KIVO.$$$ that are equal or differ, and each case states whether the loop ends, which questions
 * appear and what KIVO.CFG holds afterwards. The questions are looked for in the screens the
 * keyboard recorded, because their windows are closed again by the end. A second test calls
 * ConfirmExit directly and checks the cells of both warning windows.
 */
#include "editor/shell/exit_sequence.h"

#include <gtest/gtest.h>

#include "editor/shell/main_loop.h"
#include "editor/ui/colours.h"
#include "tests/editor_shell/editor_bench.h"
#include "tests/editor_shell/editor_files.h"

namespace kivo::test {
namespace {

using editor::MainLoop;

// Modules that open nothing and go straight back to the bar.
editor::ShellModules ClosingModules() {
  editor::ShellModules modules;
  for (auto& runner : modules.runners) {
    runner = [](editor::EditorContext&) { return editor::MenuExit::kEscape; };
  }
  return modules;
}

// A working copy with one edit in the third block, as a module leaves it.
std::vector<uint8_t> EditedImage(bool areasSet) {
  std::vector<uint8_t> image = ConfigImage(areasSet);
  // XOR with a value other than zero changes the byte whatever the creation values put there, so
  // this image differs from ConfigImage in exactly one byte and keeps its size.
  image[82000] ^= 0x5A;
  return image;
}

// Looks through every recorded screen, so a question that was answered and closed is still found.
// Rows are searched one at a time, so a text that runs over two rows would not be.
bool SawText(const ScreenRecordingKeyboard& keyboard, const std::string& text) {
  for (const TextScreen& screen : keyboard.screens()) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (TextAt(screen, 1, row, kScreenColumns).find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// Only kEndsSaved expects KIVO.CFG to hold the working copy at the end; both others expect its
// original bytes.
enum class Expect { kKeepsRunning, kEndsUnsaved, kEndsSaved };

struct ExitCase {
  const char* name;
  bool areasSet;
  bool edited;
  std::vector<KeyCode> keys;
  Expect expect;
  // Both flags are checked in both directions: false means the question must not show up on any
  // recorded screen.
  bool areasQuestion;
  bool saveQuestion;
};

TEST(ExitSequence, CasesCheckedOnKivoCfg) {
  const KeyCode altX = AltKey('X');
  const KeyCode f2 = FunctionKey(2);
  // Enter takes the answer written in capitals, so it means No to "yes/NO" and Yes to "YES/no". In
  // the last case opening an item after F2 drops the saved flag, so Alt-X has to compare the
  // files; F2 has already made them equal, and no question follows.
  const ExitCase cases[] = {
      {"Alt-X right after F2 asks nothing",
       true,
       true,
       {f2, altX},
       Expect::kEndsSaved,
       false,
       false},
      {"unchanged data ends without asking, whatever was opened",
       true,
       false,
       {AltKey('S'), keys::kEnter, AltKey('R'), keys::kDown, altX},
       Expect::kEndsUnsaved,
       false,
       false},
      {"unset areas: Enter answers No",
       false,
       false,
       {altX, keys::kEnter},
       Expect::kKeepsRunning,
       true,
       false},
      {"unset areas: N answers No, also right after F2",
       false,
       false,
       {f2, altX, CharKey('N')},
       Expect::kKeepsRunning,
       true,
       false},
      {"unset areas: other keys are ignored, n answers No",
       false,
       false,
       {altX, keys::kEscape, CharKey('x'), CharKey('n')},
       Expect::kKeepsRunning,
       true,
       false},
      {"unset areas: y goes on to the check",
       false,
       false,
       {altX, CharKey('y')},
       Expect::kEndsUnsaved,
       true,
       false},
      {"unset areas: Y and then Y saves the edit",
       false,
       true,
       {altX, CharKey('Y'), CharKey('Y')},
       Expect::kEndsSaved,
       true,
       true},
      {"edited: Esc is ignored, Y saves",
       true,
       true,
       {altX, keys::kEscape, CharKey('Y')},
       Expect::kEndsSaved,
       false,
       true},
      {"edited: Enter saves", true, true, {altX, keys::kEnter}, Expect::kEndsSaved, false, true},
      {"edited: y saves", true, true, {altX, CharKey('y')}, Expect::kEndsSaved, false, true},
      {"edited: N ends without saving",
       true,
       true,
       {altX, CharKey('N')},
       Expect::kEndsUnsaved,
       false,
       true},
      {"edited: n ends without saving",
       true,
       true,
       {altX, CharKey('n')},
       Expect::kEndsUnsaved,
       false,
       true},
      {"saved, then an item opened: the compare finds nothing to save",
       true,
       true,
       {f2, AltKey('N'), keys::kEnter, altX},
       Expect::kEndsSaved,
       false,
       false},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorDirectory dir(c.areasSet);
    const std::vector<uint8_t> original = ConfigImage(c.areasSet);
    const std::vector<uint8_t> edited = c.edited ? EditedImage(c.areasSet) : original;
    // The test writes the edit into the working copy itself, because the modules from
    // ClosingModules change nothing.
    WriteFileBytes(dir / "KIVO.$$$", edited);
    EditorBench bench;
    MainLoop loop(bench.context, ClosingModules());
    bench.keyboard.Keys(c.keys);

    const bool ended = RunScript(loop, bench.keyboard);
    EXPECT_EQ(ended, c.expect != Expect::kKeepsRunning);
    // A key left over would mean that the loop ended, or stopped asking, earlier than the script
    // assumes.
    EXPECT_EQ(bench.keyboard.remaining(), 0u);
    EXPECT_EQ(SawText(bench.keyboard, "Exit Program yes/NO?"), c.areasQuestion);
    EXPECT_EQ(SawText(bench.keyboard, "Save Data YES/no?"), c.saveQuestion);
    // With `edited` false both images are the same, and the check then says that the file kept its
    // bytes.
    EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), c.expect == Expect::kEndsSaved ? edited : original);
    // The working copy outlives the loop even after a save or a No, so leaving the loop must not
    // delete it.
    EXPECT_EQ(ReadFileBytes(dir / "KIVO.$$$"), edited);
    EXPECT_EQ(bench.windows.depth(), 0u);
  }
}

TEST(ExitSequence, WarningWindows) {
  EditorDirectory dir(false);
  WriteFileBytes(dir / "KIVO.$$$", EditedImage(false));
  EditorBench bench;
  bench.keyboard.Keys({CharKey('y'), CharKey('n')});
  // The result is true although the second answer is n: No to saving still leaves the editor. Each
  // key has its own recorded screen, so screen 0 shows the areas window and screen 1 the save
  // window.
  EXPECT_TRUE(editor::ConfirmExit(bench.context, false));

  const TextScreen& areas = bench.keyboard.screens()[0];
  EXPECT_EQ(areas.At(21, 8).ch, 0xC9);  // frame (21,8)-(55,17), shadow column 56
  EXPECT_EQ(areas.At(55, 17).ch, 0xBC);
  EXPECT_EQ(areas.At(56, 9).attribute, 0x00);
  EXPECT_EQ(TextAt(areas, 31, 10, 15), "!!! Warning !!!");
  EXPECT_EQ(areas.At(31, 10).attribute, editor::Attr(colour::kRed, colour::kCyan) | 0x80);
  EXPECT_EQ(TextAt(areas, 25, 12, 26), "Message Areas NOT setup!!!");
  EXPECT_EQ(areas.At(25, 12).attribute, editor::Attr(colour::kYellow, colour::kCyan));
  EXPECT_EQ(TextAt(areas, 28, 14, 20), "Exit Program yes/NO?");
  EXPECT_EQ(areas.At(22, 9).attribute, editor::Attr(colour::kBlue, colour::kCyan));
  // The 20 characters of the question fill columns 28 to 47, so the cursor waits directly behind
  // them.
  EXPECT_EQ(areas.cursorColumn(), 48);
  EXPECT_EQ(areas.cursorRow(), 14);
  EXPECT_TRUE(areas.cursorVisible());

  const TextScreen& save = bench.keyboard.screens()[1];
  EXPECT_EQ(save.At(55, 19).ch, 0xBC);
  EXPECT_EQ(save.At(22, 9).attribute, editor::Attr(colour::kLightCyan, colour::kBlue));
  EXPECT_EQ(TextAt(save, 25, 12, 26), "Data has NOT been Saved!!!");
  EXPECT_EQ(TextAt(save, 30, 14, 17), "Save Data YES/no?");
  EXPECT_EQ(TextAt(save, 35, 16, 6), "NOTE:=");
  EXPECT_EQ(save.At(35, 16).attribute, editor::Attr(colour::kGreen, colour::kBlue));
  EXPECT_EQ(TextAt(save, 24, 17, 29), "KIVO.CFG in current directory");
  EXPECT_EQ(TextAt(save, 28, 18, 21), " will be overwritten!");
  EXPECT_EQ(save.At(30, 18).attribute, editor::Attr(colour::kLightGrey, colour::kBlue));
  // The 17 characters from column 30 end at column 46, so here one column stays free before the
  // cursor.
  EXPECT_EQ(save.cursorColumn(), 48);
}

}  // namespace
}  // namespace kivo::test
