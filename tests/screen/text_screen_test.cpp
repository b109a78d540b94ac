/*
 * Exercises the in-memory text screen and what is built on it: clipped writes, writes that wrap,
 * windows that put back what they covered, and the presenter that passes changes on to a backend.
 * Most checks dump the screen as 25 rows of text, or as rows of hexadecimal attributes, and
 * compare them. Screen positions count from 1 but the dumped rows from 0, so row 5 of the screen
 * is text[4].
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_write.h"
#include "platform/memory_screen.h"

namespace kivo {
namespace {

constexpr uint8_t kWhiteOnBlue = MakeAttribute(15, 1);

TEST(TextScreen, StartsClearedAndDumpsTextAndAttributes) {
  TextScreen screen;
  screen.WriteText(3, 2, "Hello", kWhiteOnBlue);
  auto text = DumpText(screen);
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[0], "");
  EXPECT_EQ(text[1], "  Hello");
  auto attributes = DumpAttributes(screen);
  ASSERT_EQ(attributes.size(), 25u);
  EXPECT_EQ(attributes[1].size(), 160u);
  // Two hexadecimal digits a cell, so the 16 digits are the first 8 columns: two untouched cells
  // of 07, five of 1F for "Hello" (15 + 1 * 16), and one more untouched.
  EXPECT_EQ(attributes[1].substr(0, 16), "07071F1F1F1F1F07");
  EXPECT_EQ(screen.At(3, 2), (Cell{'H', 0x1F}));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST(TextScreen, AttributesAreBackgroundTimesSixteenPlusForeground) {
  EXPECT_EQ(MakeAttribute(14, 0), 0x0E);
  EXPECT_EQ(MakeAttribute(10, 4), 0x4A);
  constexpr uint8_t blinking = MakeAttribute(12, 9);  // a bright background sets the blink bit
  // 12 + 9 * 16 = 156 = 0x9C. The 8 in background 9 becomes the top bit, which leaves background
  // 1.
  EXPECT_EQ(blinking, 0x9C);
  EXPECT_TRUE(BlinksIn(blinking));
  EXPECT_EQ(ForegroundOf(blinking), 12);
  EXPECT_EQ(BackgroundOf(blinking), 1);
}

TEST(TextScreen, WritesOutsideTheScreenAreDropped) {
  TextScreen screen;
  screen.WriteText(78, 1, "ABCDE", 0x07);
  screen.Put(0, 1, Cell{'X', 0x07});
  screen.Put(1, 26, Cell{'X', 0x07});
  // Only columns 79 and 80 of rows 24 and 25 lie on the screen, so 4 of the 100 cells are drawn.
  screen.Fill(79, 24, 10, 10, '#', 0x07);
  auto text = DumpText(screen);
  EXPECT_EQ(text[0], std::string(77, ' ') + "ABC");
  EXPECT_EQ(text[1], "");  // nothing wrapped
  EXPECT_EQ(text[23], std::string(78, ' ') + "##");
  EXPECT_EQ(text[24], std::string(78, ' ') + "##");
  // Reading outside the screen answers a default cell.
  EXPECT_EQ(screen.At(0, 1), Cell{});
}

TEST(ScreenWrite, WritesColouredTextAndWrapsLikeVideoMemory) {
  TextScreen screen;
  ScreenWrite(screen, 1, 5,
              "\xC3\xC4"
              "Action\xC4\xAF",
              15, 0);
  ScreenWrite(screen, 13, 5, "Scanning.....", 14, 0);
  // Unlike WriteText, this goes on in the next row: "WR" takes columns 79 and 80 of row 6, "AP"
  // columns 1 and 2 of row 7.
  ScreenWrite(screen, 79, 6, "WRAP", 10, 1);
  ScreenWrite(screen, 79, 25, "END", 7, 0);
  auto text = DumpText(screen);
  EXPECT_EQ(text[4],
            "\xC3\xC4"
            "Action\xC4\xAF  Scanning.....");
  EXPECT_EQ(screen.At(1, 5).attribute, 0x0F);
  EXPECT_EQ(screen.At(13, 5).attribute, 0x0E);
  EXPECT_EQ(text[5], std::string(78, ' ') + "WR");
  EXPECT_EQ(text[6], "AP");
  EXPECT_EQ(screen.At(1, 7).attribute, 0x1A);
  EXPECT_EQ(text[24], std::string(78, ' ') + "EN");  // the rest falls off the screen
}

TEST(ScreenWindowTest, RestoresTheCellsAndCursorUnderIt) {
  TextScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Each row gets its own letter, from 'b' to 'z', so that a row restored to the wrong place
    // would show.
    screen.WriteText(1, row, std::string(80, static_cast<char>('a' + row % 26)), 0x07);
  }
  screen.SetCursor(5, 20);
  const auto before = DumpText(screen);
  const auto beforeAttributes = DumpAttributes(screen);
  {
    // The window saves its area when constructed and restores it when destroyed, so the inner
    // block has to end before the outer one for the cells to come back in order.
    ScreenWindow window(screen, 10, 5, 30, 8);
    screen.Fill(10, 5, 30, 8, ' ', kWhiteOnBlue);
    screen.DrawFrame(10, 5, 30, 8, FrameStyle::kDouble, kWhiteOnBlue);
    screen.WriteText(12, 6, "Save changes?", kWhiteOnBlue);
    screen.SetCursor(25, 6);
    screen.SetCursorVisible(false);
    {
      ScreenWindow inner(screen, 70, 20, 20, 10);  // reaches past the screen's edge
      screen.Fill(70, 20, 20, 10, '!', 0x4F);
    }
    auto inside = DumpText(screen);
    EXPECT_EQ(inside[4].substr(9, 30), "\xC9" + std::string(28, '\xCD') + "\xBB");
    EXPECT_EQ(inside[5].substr(9, 15), "\xBA Save changes?");
    EXPECT_EQ(inside[11].substr(9, 30), "\xC8" + std::string(28, '\xCD') + "\xBC");
    EXPECT_EQ(inside[19], before[19]);  // the inner window is gone already
  }
  EXPECT_EQ(DumpText(screen), before);
  EXPECT_EQ(DumpAttributes(screen), beforeAttributes);
  EXPECT_EQ(screen.cursorColumn(), 5);
  EXPECT_EQ(screen.cursorRow(), 20);
  EXPECT_TRUE(screen.cursorVisible());
}

TEST(ScreenPresenterTest, SendsOnlyChangedCells) {
  TextScreen screen;
  MemoryScreen memory;
  ScreenPresenter presenter(memory);
  screen.WriteText(1, 1, "KIVO", 0x0F);
  presenter.Present(screen);
  EXPECT_EQ(memory.cellsWritten(), kScreenColumns * kScreenRows);
  EXPECT_EQ(DumpText(memory.shown()), DumpText(screen));

  memory.ResetCounts();
  screen.Put(40, 12, Cell{'*', 0x8E});
  screen.SetCursor(1, 14);
  presenter.Present(screen);
  EXPECT_EQ(memory.cellsWritten(), 1);
  EXPECT_EQ(memory.flushes(), 1);
  EXPECT_EQ(memory.shown().At(40, 12), (Cell{'*', 0x8E}));
  EXPECT_EQ(memory.shown().cursorRow(), 14);

  memory.ResetCounts();
  presenter.Present(screen);
  EXPECT_EQ(memory.cellsWritten(), 0);
  // Invalidate makes the presenter forget what it has sent, so an unchanged screen goes out whole
  // again.
  presenter.Invalidate();
  presenter.Present(screen);
  EXPECT_EQ(memory.cellsWritten(), kScreenColumns * kScreenRows);
}

}  // namespace
}  // namespace kivo
