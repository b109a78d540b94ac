// The template editor's text and cursor: typing in both modes, deleting, word wrap with the
// paragraph re-flow, and the cursor moves, straight on the buffer.
#include "editor/template_editor/template_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kivo::editor {
namespace {

// Words of four letters separated by blanks (at offsets 4, 9, 14, ...), `length` characters.
std::string Words(size_t length, char letter = 'w') {
  // The blank goes in whenever the length so far leaves 4 after division by 5. Words(78) thus has
  // its last blank at offset 74 and ends in three letters, and Words(50) ends in a blank at 49.
  std::string text;
  while (text.size() < length) text += text.size() % 5 == 4 ? ' ' : letter;
  return text;
}

// True from Type means the text had room, not that the character went in: 100 letters without a
// blank all pass this check though 79 stay. The assertion leaves just this helper when it fails,
// so the test goes on to its own checks.
void TypeText(TemplateBuffer& buffer, std::string_view text, bool insert = true) {
  for (char c : text) ASSERT_TRUE(buffer.Type(static_cast<uint8_t>(c), insert));
}

// Moves the cursor to `offset` from the start with Right.
void MoveTo(TemplateBuffer& buffer, size_t offset) {
  // Home goes to the start of the whole text, not of the line, and Right passes a line break as
  // one character, so the number of Rights equals the offset.
  buffer.Home();
  for (size_t i = 0; i < offset; ++i) buffer.Right();
}

struct EditCase {
  const char* name;
  std::string text;
  // Offsets count from the start of the text with each '\r' as one character, so in "ab\rcd" the
  // 'c' is at 3.
  size_t cursor;
  std::function<void(TemplateBuffer&)> edit;
  std::string expectedText;
  size_t expectedCursor;
};

TEST(TemplateBuffer, EditsGiveTheExpectedTextAndCursor) {
  // The blank at 74 is the last one, with three letters behind it. Typing 'a' makes 79 characters,
  // which still fit; 'b' makes 80, and the blank turns into the break. Nothing is added for it, so
  // the length and the cursor both come to 80.
  const std::string line78 = Words(78);
  // The rest of the broken line, a blank, and the next line of 78: broken at its blank at 75.
  const std::string joined = line78.substr(75) + "ab " + Words(78, 'v');
  // A break needs a blank among the first 79 characters. The two joined lines of 50 have blanks at
  // 74 and 79, and the one at 74 is taken because 79 is already the 80th character. In the case
  // with three lines, the joined line has blanks at 75 and 80: it breaks at 75, and the eight
  // characters left over take "end" up behind them.
  const std::vector<EditCase> cases = {
      {"insert in the middle", "acd", 1, [](auto& b) { TypeText(b, "b"); }, "abcd", 2},
      {"overwrite replaces", "abcd", 1, [](auto& b) { TypeText(b, "XY", false); }, "aXYd", 3},
      {"overwrite at the end of the text appends", "abc", 3,
       [](auto& b) { TypeText(b, "de", false); }, "abcde", 5},
      {"overwrite at the end of a line inserts before the break", "ab\rcd", 2,
       [](auto& b) { TypeText(b, "XY", false); }, "abXY\rcd", 4},
      {"enter in overwrite mode replaces like any character", "abcd", 2,
       [](auto& b) { TypeText(b, "\r", false); }, "ab\rd", 3},
      {"backspace at the start does nothing", "ab", 0, [](auto& b) { b.Backspace(); }, "ab", 0},
      {"backspace joins a line to the one above", "ab\rcd", 3, [](auto& b) { b.Backspace(); },
       "abcd", 2},
      {"del joins the next line", "ab\rcd", 2, [](auto& b) { b.Delete(); }, "abcd", 2},
      {"del at the end does nothing", "ab", 2, [](auto& b) { b.Delete(); }, "ab", 2},
      {"ctrl-y removes a middle line", "one\rtwo\rthree", 5, [](auto& b) { b.DeleteLine(); },
       "one\rthree", 4},
      {"ctrl-y removes the first line", "one\rtwo", 1, [](auto& b) { b.DeleteLine(); }, "two", 0},
      {"ctrl-y on the last line keeps the break above", "one\rtwo", 6,
       [](auto& b) { b.DeleteLine(); }, "one\r", 4},
      {"ctrl-y on an empty line", "a\r\rb", 2, [](auto& b) { b.DeleteLine(); }, "a\rb", 2},
      {"a line without blanks stops at 79 characters", "", 0,
       [](auto& b) { TypeText(b, std::string(100, 'x')); }, std::string(79, 'x'), 79},
      {"inserting into a full line without blanks types nothing", std::string(79, 'x'), 10,
       [](auto& b) { TypeText(b, "y"); }, std::string(79, 'x'), 10},
      {"the 80th character breaks the line at its last blank", line78, 78,
       [](auto& b) { TypeText(b, "ab"); }, line78.substr(0, 74) + "\r" + line78.substr(75) + "ab",
       80},
      {"the paragraph's next line flows up behind the broken word",
       line78 + "\rnext line\r\rnew paragraph", 78, [](auto& b) { TypeText(b, "ab"); },
       line78.substr(0, 74) + "\r" + line78.substr(75) + "ab next line\r\rnew paragraph", 80},
      {"a joined line that is too long wraps again", line78 + "\r" + Words(78, 'v') + "\rend", 78,
       [](auto& b) { TypeText(b, "ab"); },
       line78.substr(0, 74) + "\r" + joined.substr(0, 75) + "\r" + joined.substr(76) + " end", 80},
      {"a join by backspace that makes a long line wraps it", Words(50) + "\r" + Words(50, 'v'), 51,
       [](auto& b) { b.Backspace(); },
       (Words(50) + Words(50, 'v')).substr(0, 74) + "\r" + (Words(50) + Words(50, 'v')).substr(75),
       50},
      {"a long loaded line without blanks can still be shortened", std::string(120, 'x'), 5,
       [](auto& b) { b.Delete(); }, std::string(119, 'x'), 5},
  };
  for (const EditCase& c : cases) {
    // A fresh buffer for each case keeps the text and cursor of one edit out of the next.
    TemplateBuffer buffer(c.text);
    MoveTo(buffer, c.cursor);
    c.edit(buffer);
    EXPECT_EQ(buffer.text(), c.expectedText) << c.name;
    EXPECT_EQ(buffer.cursor(), c.expectedCursor) << c.name;
  }
}

// The text is all line breaks, so every line is empty and the limit of 79 characters cannot be
// what refuses a letter. One place is left, which 'a' takes.
TEST(TemplateBuffer, FullTextTypesNothing) {
  TemplateBuffer buffer(std::string(TemplateBuffer::kCapacity - 1, '\r'));
  EXPECT_TRUE(buffer.Type('a', true));
  EXPECT_TRUE(buffer.full());
  EXPECT_FALSE(buffer.Type('b', true));
  buffer.Home();
  // Overwrite mode is refused too, even with a character under the cursor: a full text turns
  // typing away whatever the mode.
  EXPECT_FALSE(buffer.Type('c', false));
  EXPECT_EQ(buffer.size(), TemplateBuffer::kCapacity);
  EXPECT_EQ(buffer.text().find_first_of("bc"), std::string::npos);
}

TEST(TemplateBuffer, LinesAndColumnsFollowFromTheOffset) {
  // The break at the end opens a fourth, empty line. Offset 6 is the 'e', two characters into
  // "cdef", which starts at 4; the end of the text, 9, is column 0 of that last line. Asking for a
  // line past the last gives an empty one.
  TemplateBuffer buffer("ab\r\rcdef\r");
  EXPECT_EQ(buffer.LineCount(), 4u);
  EXPECT_EQ(buffer.Line(0), "ab");
  EXPECT_EQ(buffer.Line(1), "");
  EXPECT_EQ(buffer.Line(2), "cdef");
  EXPECT_EQ(buffer.Line(3), "");
  EXPECT_EQ(buffer.Line(4), "");
  MoveTo(buffer, 6);
  EXPECT_EQ(buffer.CursorLine(), 2u);
  EXPECT_EQ(buffer.CursorColumn(), 2u);
  buffer.End();
  EXPECT_EQ(buffer.CursorLine(), 3u);
  EXPECT_EQ(buffer.CursorColumn(), 0u);
}

struct MoveCase {
  const char* name;
  size_t from;
  std::function<void(TemplateBuffer&)> move;
  size_t to;
};

TEST(TemplateBuffer, CursorMoves) {
  // Lines: "hello world" (0-10, break 11), "hi" (12-13, break 14), "" (break 15), "a longer
  // line" (16-28).
  const std::string text = "hello world\rhi\r\ra longer line";
  // A move over many lines keeps the column it started with: LinesDown(23) from offset 3 passes
  // "hi" and the empty line, both shorter, and still lands on column 3 of the last line, 16 + 3 =
  // 19.
  const std::vector<MoveCase> cases = {
      {"left at the start stays", 0, [](auto& b) { b.Left(); }, 0},
      {"left crosses a line break", 12, [](auto& b) { b.Left(); }, 11},
      {"right crosses a line break", 11, [](auto& b) { b.Right(); }, 12},
      {"right at the end stays", text.size(), [](auto& b) { b.Right(); }, text.size()},
      {"up keeps the column", 13, [](auto& b) { b.Up(); }, 1},
      {"up to a shorter line goes to its end", 20, [](auto& b) { b.Up(); }, 15},
      {"down to a shorter line goes to its end", 8, [](auto& b) { b.Down(); }, 14},
      {"up on the first line stays", 4, [](auto& b) { b.Up(); }, 4},
      {"down on the last line stays", 20, [](auto& b) { b.Down(); }, 20},
      {"down keeps the column", 1, [](auto& b) { b.Down(); }, 13},
      {"lines down stops at the last line", 3, [](auto& b) { b.LinesDown(23); }, 19},
      {"lines up stops at the first line", 20, [](auto& b) { b.LinesUp(23); }, 4},
      {"home", 20, [](auto& b) { b.Home(); }, 0},
      {"end", 3, [](auto& b) { b.End(); }, text.size()},
      {"word right stops on the next blank", 0, [](auto& b) { b.WordRight(); }, 5},
      {"word right from a blank runs over the next word", 5, [](auto& b) { b.WordRight(); }, 11},
      {"word right stops at a line break", 12, [](auto& b) { b.WordRight(); }, 14},
      {"word right stops at the end", 25, [](auto& b) { b.WordRight(); }, text.size()},
      {"word left stops on the blank before", 9, [](auto& b) { b.WordLeft(); }, 5},
      {"word left runs to the start", 4, [](auto& b) { b.WordLeft(); }, 0},
      {"word left stops at a line break", 14, [](auto& b) { b.WordLeft(); }, 11},
  };
  for (const MoveCase& c : cases) {
    TemplateBuffer buffer(text);
    // The start is reached with Home and Right, which are under test themselves, so a fault in
    // either shows up in other cases too.
    MoveTo(buffer, c.from);
    c.move(buffer);
    EXPECT_EQ(buffer.cursor(), c.to) << c.name;
  }
}

}  // namespace
}  // namespace kivo::editor
