// Windows, pull-downs and number lists of the editor's foundation.
#include "editor/ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ui/colours.h"
#include "editor/ui/status_line.h"
#include "editor/ui/window_stack.h"
#include "platform/clock.h"
#include "platform/memory_screen.h"
#include "tests/editor_ui/screen_bench.h"

namespace kivo::editor {
namespace {

// The order of the members matters: they are built as declared, and the windows, keyboard, help
// and context are each given members that stand above them.
struct Bench {
  explicit Bench(std::initializer_list<KeyCode> keys) : keyboard(screen, keys) {}
  TextScreen screen;
  WindowStack windows{screen};
  test::ScreenRecordingKeyboard keyboard;
  FakeClock clock{LocalDateTime{}};
  test::RecordingHelp help{screen};
  EditorContext context{screen, keyboard, clock, windows, help};
};

TEST(WindowStack, PopPutsBackTheScreenAndTheRectangle) {
  TextScreen screen;
  screen.WriteText(1, 1, "under the windows", 0x1E);
  screen.SetCursor(5, 5);
  // A full copy from before the first window, to compare with once everything is closed.
  const TextScreen before = screen;
  WindowStack windows(screen);
  windows.Open({10, 3, 30, 8}, 0x4F, 0x70);
  EXPECT_EQ(screen.At(10, 3), (Cell{0xC9, 0x4F}));
  EXPECT_EQ(screen.At(30, 8), (Cell{0xBC, 0x4F}));
  EXPECT_EQ(screen.At(20, 5), (Cell{' ', 0x70}));
  EXPECT_EQ(screen.At(31, 4).attribute, 0x00);  // shadow right of the frame
  EXPECT_EQ(screen.At(11, 9).attribute, 0x00);  // and below it
  // The shadow is shifted by one column and one row, so the cells beside the top right corner and
  // below the bottom left corner keep their colour.
  EXPECT_EQ(screen.At(31, 3).attribute, kLightGreyOnBlack);
  EXPECT_EQ(screen.At(10, 9).attribute, kLightGreyOnBlack);
  windows.WriteAt(2, 2, "in", 0x70);
  // Window positions count from 1 at the frame's corner: column 10 + 2 - 1 = 11, row 3 + 2 - 1 =
  // 4.
  EXPECT_EQ(test::TextAt(screen, 11, 4, 2), "in");

  // The pushed area covers the whole screen, so the first Pop has to undo the Clear and make the
  // first window's rectangle current again.
  windows.Push({1, 1, 80, 25});
  screen.Clear(0x07);
  windows.Pop();
  EXPECT_EQ(windows.current(), (WindowRect{10, 3, 30, 8}));
  windows.Pop();
  EXPECT_EQ(windows.current(), WindowRect{});
  EXPECT_EQ(DumpText(screen), DumpText(before));
  EXPECT_EQ(DumpAttributes(screen), DumpAttributes(before));
  EXPECT_EQ(screen.cursorColumn(), 5);
  windows.Pop();  // nothing open: nothing happens
  EXPECT_EQ(windows.depth(), 0u);
}

// Centred between the frame columns: the warnings, the reports' dialogs and the template
// editor's question all place their texts so.
TEST(WindowStack, WriteCentredCentresBetweenTheFrameColumns) {
  struct Case {
    std::string text;
    int column;  // on the screen; the window's frame is at columns 21 and 55
  };
  // The inside runs from column 22 to 54, and a text starts at 22 + (33 - length) / 2, rounded
  // down: 18 characters give 22 + 7 = 29.
  const Case cases[] = {
      {" !!! Warning !!! ", 30},  // 33 inside, 17 long: 8 blanks on the left, 8 on the right
      {"!!! Warning !!!", 31},
      {"File not found!!!!", 29},  // 15 left over: the odd blank goes to the right
      {std::string(33, 'x'), 22},
      {std::string(40, 'y'), 22},  // wider than the inside: from the first column
  };
  for (const Case& c : cases) {
    TextScreen screen;
    WindowStack windows(screen);
    windows.Open({21, 8, 55, 17}, 0x1F, 0x1F);
    const std::string& text = c.text;
    windows.WriteCentred(3, text, 0x1E);
    // Only the 33 columns inside the frame are compared, so the rest of the 40-character text is
    // left out.
    EXPECT_EQ(test::TextAt(screen, c.column, 10, static_cast<int>(text.size())).substr(0, 33),
              text.substr(0, 33))
        << text;
    // The cell before the text shows that it does not start earlier: a blank, or the frame's side
    // when the text begins in the first inside column.
    EXPECT_EQ(screen.At(c.column - 1, 10).ch, c.column == 22 ? 0xBA : ' ') << text;
  }
}

TEST(Colours, BrightBackgroundsAreShownAsTheirNormalColourWithoutBlinking) {
  EXPECT_EQ(kMenuHighlight, 0x20);  // black on green
  // The background loses its bright bit, 11 - 8 = 3, which would otherwise land on the blink bit;
  // the foreground 1 makes it 0x31. Blinking has to be added on purpose, as in 0x34 + 0x80 = 0xB4.
  EXPECT_EQ(Attr(colour::kBlue, colour::kLightCyan), 0x31);
  EXPECT_EQ(Attr(colour::kRed, colour::kLightCyan) | colour::kBlink, 0xB4);
}

// The rectangle includes the shadow: column 22 is the shadow's, and the frame's right side is at
// 21. That leaves columns 7 to 20 for items of 14 characters. 830 is the help topic.
const MenuSpec kMenu{{6, 2, 22, 5},
                     {{" System...    ", "Setup paths"}, {" Msgs setup...", "Message defaults"}},
                     830};

TEST(PullDown, ItemsFillTheFrameLeftOfTheShadowColumn) {
  Bench bench({keys::kEscape});
  int highlighted = 0;
  RunPullDown(bench.context, kMenu, highlighted, [](int) {});
  // The menu is closed when RunPullDown returns, so its look is checked on the screen recorded at
  // the first key.
  const TextScreen& open = bench.keyboard.ScreenAtKey(0);
  EXPECT_EQ(open.At(6, 2).ch, 0xC9);
  EXPECT_EQ(open.At(21, 2).ch, 0xBB);
  EXPECT_EQ(open.At(21, 5).ch, 0xBC);
  EXPECT_EQ(open.At(22, 3).attribute, 0x00);  // the shadow column of the corners
  EXPECT_EQ(open.At(7, 6).attribute, 0x00);
  EXPECT_EQ(test::TextAt(open, 7, 3, 14), " System...    ");
  // Column 20 is the last one inside the frame, so the highlight fills the whole width.
  EXPECT_EQ(open.At(20, 3).attribute, kMenuHighlight);
  EXPECT_EQ(open.At(7, 4).attribute, kMenuText);
  EXPECT_EQ(test::TextAt(open, kStatusTextColumn, kStatusRow, 13), "\xB3 Setup paths");
  EXPECT_FALSE(open.cursorVisible());
  EXPECT_EQ(bench.windows.depth(), 0u);
}

TEST(PullDown, MovesWrapEnterChoosesWithTheMenuOpenAndTheWaysOut) {
  struct Case {
    std::initializer_list<KeyCode> keys;
    MenuExit exit;
    std::vector<int> chosen;
    int highlighted;
  };
  // Up from the first item wraps to the second, and Down twice comes back to the first. Enter does
  // not close the menu, so each script still needs a key that leaves it. The highlighted item is
  // kept for the caller on the way out, and F1 and a plain x do not end the menu.
  const Case cases[] = {
      {{keys::kUp, keys::kEnter, keys::kEscape}, MenuExit::kEscape, {1}, 1},
      {{keys::kDown, keys::kDown, keys::kEnter, keys::kLeft}, MenuExit::kLeft, {0}, 0},
      {{keys::kDown, keys::kRight}, MenuExit::kRight, {}, 1},
      {{FunctionKey(1), CharKey('x'), AltKey('X')}, MenuExit::kAltX, {}, 0},
  };
  for (const Case& c : cases) {
    Bench bench(c.keys);
    int highlighted = 0;
    std::vector<int> chosen;
    size_t depthInChoice = 0;
    const MenuExit exit = RunPullDown(bench.context, kMenu, highlighted, [&](int index) {
      chosen.push_back(index);
      // Measured inside the callback: a depth of 1 means the menu is still open while the choice
      // runs.
      depthInChoice = bench.windows.depth();
    });
    EXPECT_EQ(exit, c.exit);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(highlighted, c.highlighted);
    if (!chosen.empty()) {
      EXPECT_EQ(depthInChoice, 1u);
    }
    EXPECT_EQ(bench.keyboard.remaining(), 0u);
  }
  Bench help({FunctionKey(1), keys::kEscape});
  int highlighted = 0;
  RunPullDown(help.context, kMenu, highlighted, [](int) {});
  EXPECT_EQ(help.help.topics, std::vector<int>{830});
}

TEST(NumberList, TenEntriesWrapAndOnlyEscLeaves) {
  // Up from 1 wraps to 10, which Enter chooses; Down wraps back to 1, which is chosen next. Left,
  // Right and Alt-X, which would end a pull-down, have to be ignored here, and F1 shows the help.
  Bench bench({keys::kUp, keys::kEnter, keys::kDown, keys::kEnter, keys::kLeft, keys::kRight,
               AltKey('X'), FunctionKey(1), keys::kEscape});
  int number = 1;
  std::vector<int> chosen;
  RunNumberList(bench.context, NumberListSpec{"Msg", 400, "Pick a message"}, number,
                [&](int n) { chosen.push_back(n); });
  EXPECT_EQ(chosen, (std::vector<int>{10, 1}));
  EXPECT_EQ(number, 1);
  EXPECT_EQ(bench.help.topics, std::vector<int>{400});
  // If another key had closed the list, the keys after it would still be waiting.
  EXPECT_EQ(bench.keyboard.remaining(), 0u);

  const TextScreen& open = bench.keyboard.ScreenAtKey(0);
  EXPECT_EQ(open.At(37, 5).ch, 0xC9);
  // Ten entries fill rows 6 to 15, between the frame's rows 5 and 16.
  EXPECT_EQ(open.At(46, 16).ch, 0xBC);
  EXPECT_EQ(test::TextAt(open, 38, 6, 8), " Msg  1 ");
  EXPECT_EQ(test::TextAt(open, 38, 15, 8), " Msg 10 ");
  EXPECT_EQ(open.At(45, 6).attribute, kMenuHighlight);
  // The number is right-aligned in two places, so entries 1 to 10 are equally wide. "Program"
  // makes them 12 characters wide, columns 38 to 49, with the frame at 37 and 50.
  EXPECT_EQ(NumberListEntry("Program", 3), " Program  3 ");
  EXPECT_EQ(FrameLeftOfShadow(NumberListFrame("Program")), (WindowRect{37, 5, 50, 16}));
}

}  // namespace
}  // namespace kivo::editor
