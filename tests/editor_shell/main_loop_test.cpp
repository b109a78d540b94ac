/*
 * Drives MainLoop with scripted keys and checks the selected item, the bar, the saved flag and
 * what was opened. The five modules are replaced by small pull-downs that note their item number
 * in a vector the test reads afterwards, and the bench's help object notes the topics asked for.
 * State is read from the loop once the script has run; what was drawn on the way is read from the
 * screens recorded at each key, where screen i shows the state before key i is handled.
 */
#include "editor/shell/main_loop.h"

#include <gtest/gtest.h>

#include "editor/shell/shell_screen.h"
#include "editor/ui/colours.h"
#include "editor/ui/editor_keys.h"
#include "tests/editor_shell/editor_bench.h"
#include "tests/editor_shell/editor_files.h"

namespace kivo::test {
namespace {

using editor::MainLoop;
using editor::MenuExit;
using editor::ShellModules;

// Modules that note that they were opened (by menu-bar item) and run a one-item pull-down of
// their own, so that the keys inside it behave as in every module.
ShellModules NotingModules(std::vector<int>& opened) {
  ShellModules modules;
  for (int i = 0; i < 5; ++i) {
    // Runner i belongs to menu-bar item i + 2, because item 1 is the about box and item 7 the
    // help. `i` is captured by value, as the runner is called after this loop is over. `opened` is
    // captured by reference and must therefore live as long as the modules; the tests declare it
    // before the MainLoop.
    modules.runners[static_cast<size_t>(i)] = [&opened, i](editor::EditorContext& context) {
      opened.push_back(i + 2);
      int highlighted = 0;
      // Each box lies ten columns to the right of the one before: i = 0 gives columns 2 and 14, i
      // = 4 gives 42 and 54.
      const editor::MenuSpec spec{{2 + 10 * i, 2, 14 + 10 * i, 4}, {{" Item ", "An item"}}, 0};
      return RunPullDown(context, spec, highlighted, [](int) {});
    };
  }
  return modules;
}

struct KeyCase {
  const char* name;
  std::vector<KeyCode> keys;
  int selected;
  bool barActive;
  bool saved;
  // The two lists have defaults, so a case that opens nothing may leave them out.
  std::vector<int> helpTopics = {};
  std::vector<int> opened = {};
};

TEST(MainLoop, KeyTable) {
  // A new loop has item 1 selected and the bar inactive. For F2, Alt-N, Enter, Esc the flag is
  // set, item 3 is selected on an active bar, Enter opens it and clears the flag, and Esc closes
  // only the pull-down: 3, true, false and {3} remain.
  const KeyCase cases[] = {
      {"F10 activates the bar", {keys::kF10}, 1, true, false, {}, {}},
      {"Alt-S selects System and opens nothing", {AltKey('S')}, 2, true, false, {}, {}},
      {"Left wraps from the first item to the last", {keys::kF10, keys::kLeft}, 7, true, false},
      {"Right wraps from the last item to the first", {AltKey('H'), keys::kRight}, 1, true, false},
      {"arrows do nothing while the bar is inactive",
       {keys::kRight, keys::kRight, keys::kLeft},
       1,
       false,
       false},
      {"Esc makes the bar inactive, the item stays",
       {keys::kF10, keys::kRight, keys::kEscape},
       2,
       false,
       false},
      {"F1 shows the help at 731", {keys::kF1}, 1, false, false, {731}, {}},
      {"F2 sets the saved flag", {FunctionKey(2)}, 1, false, true, {}, {}},
      {"Down clears the saved flag, inactive bar opens nothing",
       {FunctionKey(2), keys::kDown},
       1,
       false,
       false},
      {"Enter clears the saved flag", {FunctionKey(2), keys::kEnter}, 1, false, false},
      {"Enter on Help shows the help at 731",
       {AltKey('H'), keys::kEnter},
       7,
       true,
       false,
       {731},
       {}},
      {"Down opens the selected module, the bar stays active after it",
       {AltKey('S'), keys::kDown, keys::kEscape},
       2,
       true,
       false,
       {},
       {2}},
      {"Enter after F2 opens and clears the saved flag",
       {FunctionKey(2), AltKey('N'), keys::kEnter, keys::kEscape},
       3,
       true,
       false,
       {},
       {3}},
      {"Alt-X inside a pull-down only closes it",
       {AltKey('M'), keys::kEnter, AltKey('X')},
       4,
       true,
       false,
       {},
       {4}},
      {"other keys are ignored",
       {CharKey('q'), FunctionKey(5), keys::kPageDown, keys::kTab},
       1,
       false,
       false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Directory, bench and loop are new for each case, so no selection or saved flag carries over
    // from the one before.
    EditorDirectory dir(true);
    EditorBench bench;
    std::vector<int> opened;
    MainLoop loop(bench.context, NotingModules(opened));
    bench.keyboard.Keys(c.keys);
    // False means that the loop was still running when the script was used up. This also holds for
    // the case with Alt-X, which the open pull-down takes for itself.
    EXPECT_FALSE(RunScript(loop, bench.keyboard));
    EXPECT_EQ(loop.selected(), c.selected);
    EXPECT_EQ(loop.barActive(), c.barActive);
    EXPECT_EQ(loop.saved(), c.saved);
    EXPECT_EQ(bench.help.topics, c.helpTopics);
    EXPECT_EQ(opened, c.opened);
  }
}

TEST(MainLoop, EachAltKeySelectsItsItem) {
  // The order is that of the items on the bar, so entry item - 1 belongs to `item`.
  const KeyCode altKeys[] = {editor::kKeyAltEquals, AltKey('S'), AltKey('N'), AltKey('M'),
                             AltKey('E'),           AltKey('R'), AltKey('H')};
  EditorDirectory dir(true);
  EditorBench bench;
  std::vector<int> opened;
  MainLoop loop(bench.context, NotingModules(opened));
  for (int item = 1; item <= 7; ++item) {
    // The same loop goes through all rounds and the key before has left the bar active. Escape
    // makes it inactive first, so that the active bar seen afterwards comes from this Alt key.
    bench.keyboard.Keys({keys::kEscape, altKeys[item - 1]});
    RunScript(loop, bench.keyboard);
    EXPECT_EQ(loop.selected(), item);
    EXPECT_TRUE(loop.barActive());
  }
  EXPECT_TRUE(opened.empty());
}

TEST(MainLoop, LeftAndRightInAPullDownCycleOverTheFiveModules) {
  EditorDirectory dir(true);
  EditorBench bench;
  std::vector<int> opened;
  MainLoop loop(bench.context, NotingModules(opened));
  // One Enter is enough for five openings: it opens 2, Left goes on to 6, Right back to 2, Right
  // to 3 and Left to 2, and Esc closes the last one.
  bench.keyboard.Keys({AltKey('S'), keys::kEnter, keys::kLeft, keys::kRight, keys::kRight,
                       keys::kLeft, keys::kEscape});
  EXPECT_FALSE(RunScript(loop, bench.keyboard));
  // Left from System opens Reports, Right from Reports opens System: never the about box or
  // the help.
  EXPECT_EQ(opened, (std::vector<int>{2, 6, 2, 3, 2}));
  EXPECT_EQ(loop.selected(), 2);
  EXPECT_TRUE(bench.help.topics.empty());

  // While the Reports pull-down waits (the fourth key), the bar shows Reports selected.
  const TextScreen& reportsOpen = bench.keyboard.screens()[3];
  // Both titles are checked, as the highlight must have left System, column 6, when it moved to
  // Reports, column 51.
  EXPECT_EQ(reportsOpen.At(51, 1), (Cell{'R', editor::kMenuHotLetterHighlight}));
  EXPECT_EQ(reportsOpen.At(6, 1), (Cell{'S', editor::kMenuHotLetter}));
}

TEST(MainLoop, DrawsTheMenuBarAndTheStatusLine) {
  EditorDirectory dir(true);
  EditorBench bench;
  std::vector<int> opened;
  MainLoop loop(bench.context, NotingModules(opened));
  // Two keys give two pictures: screen 0, before Alt-E, has the inactive bar, and screen 1, before
  // Esc, has Externals selected.
  bench.keyboard.Keys({AltKey('E'), keys::kEscape});
  RunScript(loop, bench.keyboard);

  const TextScreen& inactive = bench.keyboard.screens()[0];
  EXPECT_EQ(TextAt(inactive, 1, 1, 76),
            "  \xF0  System    Normal    Midnight    Externals    Reports            Help   ");
  EXPECT_EQ(inactive.At(3, 1).attribute, editor::kMenuHotLetter);
  EXPECT_EQ(inactive.At(70, 1), (Cell{'H', editor::kMenuHotLetter}));
  EXPECT_EQ(inactive.At(71, 1), (Cell{'e', editor::kMenuText}));
  EXPECT_EQ(TextAt(inactive, 1, 24, 41), "  F1 Help  F2 Save  Alt-X Exit  F10 Menu ");
  // Column 21 is the A of "Alt-X" and column 27 the E of "Exit", so a key and its description are
  // checked in their different colours.
  EXPECT_EQ(inactive.At(21, 24).attribute, editor::kStatusKey);
  EXPECT_EQ(inactive.At(27, 24).attribute, editor::kStatusText);

  const TextScreen& active = bench.keyboard.screens()[1];
  // "Externals" fills columns 38 to 46, and the highlight takes in one blank on each side. Only
  // the hot letter in column 38 has a colour of its own, and column 36 keeps the normal one.
  for (int column = 37; column <= 47; ++column) {
    EXPECT_EQ(active.At(column, 1).attribute,
              column == 38 ? editor::kMenuHotLetterHighlight : editor::kMenuHighlight);
  }
  EXPECT_EQ(active.At(36, 1).attribute, editor::kMenuText);
  EXPECT_EQ(TextAt(active, 1, 24, 14), "  F1 Help     ");
  // While the bar is active the hint for the selected item replaces the other keys from column 15
  // on.
  EXPECT_EQ(TextAt(active, 15, 24, 20), "\xB3 Externals - KIVO c");
}

TEST(MainLoop, AboutBoxClosesWithEnterOrEscOnly) {
  EditorDirectory dir(true);
  EditorBench bench;
  std::vector<int> opened;
  MainLoop loop(bench.context, NotingModules(opened));
  // The background has to be there before the box opens, because the checks for a closed box
  // expect its character 0xB0 at column 36, row 16.
  editor::DrawBackground(bench.screen);
  // Alt-= only selects the item and the first Enter opens the box. The box ignores 'x', the next
  // Enter closes it, another opens it again and Esc closes it for good.
  bench.keyboard.Keys({editor::kKeyAltEquals, keys::kEnter, CharKey('x'), keys::kEnter,
                       keys::kEnter, keys::kEscape});
  RunScript(loop, bench.keyboard);

  const TextScreen& box = bench.keyboard.screens()[2];  // waiting in the box for 'x'
  EXPECT_EQ(box.At(15, 6), (Cell{0xC9, editor::Attr(colour::kRed, colour::kLightGrey)}));
  EXPECT_EQ(box.At(63, 18).ch, 0xBC);
  EXPECT_EQ(box.At(64, 7).attribute, 0x00);  // the shadow
  EXPECT_EQ(TextAt(box, 34, 8, 11), "KIVO v1.31+");
  EXPECT_EQ(TextAt(box, 36, 16, 9), "   OK   \xDC");
  EXPECT_EQ(box.At(36, 16).attribute, editor::Attr(colour::kYellow, colour::kGreen));
  // In "   OK   " from column 36 the O stands in column 39, so the blanks and the label are
  // checked for their own colours.
  EXPECT_EQ(box.At(39, 16).attribute, editor::Attr(colour::kWhite, colour::kGreen));
  // The button covers columns 36 to 43; this row below it starts one column further right and ends
  // at 44, under the character at the button's right side.
  EXPECT_EQ(TextAt(box, 37, 17, 8), std::string(8, '\xDF'));

  // 'x' was ignored: the box still stood at the next key; Enter closed it.
  EXPECT_EQ(TextAt(bench.keyboard.screens()[3], 36, 16, 8), "   OK   ");
  EXPECT_EQ(bench.keyboard.screens()[4].At(36, 16).ch, 0xB0);
  // Enter and then Esc: the box opened again and Esc closed it.
  EXPECT_EQ(bench.screen.At(36, 16).ch, 0xB0);
  EXPECT_EQ(bench.windows.depth(), 0u);
}

}  // namespace
}  // namespace kivo::test
