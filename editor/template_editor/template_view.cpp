/*
 * Paints the template editor's rows into the TextScreen model. Each row is blanked across its full
 * width before its text goes in, so a shorter text leaves no remains of a longer one. Title, key
 * menu and error message share row 1, where the last one drawn stands. DrawTextRows works the
 * window out from the buffer's cursor, so no scroll position is kept between calls, and it places
 * the screen cursor that MarkCursorCell relies on.
 */
#include "editor/template_editor/template_view.h"

#include <algorithm>

#include "editor/ui/colours.h"

namespace kivo::editor {

namespace {

constexpr uint8_t kTitleAttribute = Attr(colour::kBlack, colour::kLightGrey);
constexpr uint8_t kMenuAttribute = Attr(colour::kWhite, colour::kCyan);
constexpr uint8_t kErrorAttribute = Attr(colour::kYellow, colour::kRed);
constexpr uint8_t kStatusAttribute = Attr(colour::kDarkGrey, colour::kLightGrey);
constexpr uint8_t kIndicatorAttribute = Attr(colour::kRed, colour::kLightGrey);
constexpr uint8_t kTextAttribute = Attr(colour::kLightGrey, colour::kBlack);
constexpr uint8_t kCursorCellAttribute = Attr(colour::kLightCyan, colour::kBlack);

constexpr std::string_view kTitle =
    " KIVO - Message Template editor                     F10 Toggle Menu \xB3  ESC=Exit ";
// The literal is split after each \xB3 because a hex escape takes in every hex digit behind it:
// joined to "F2" it would read \xB3F2.
constexpr std::string_view kMenu =
    " F1 Help \xB3"
    "F2 Save \xB3"
    "Alt-F2 Save-as \xB3"
    "F5 MetaStrings \xB3";
constexpr std::string_view kRestoredTitle = "KIVO Template Editor v1.0";

constexpr int kFileNameColumn = 5;
constexpr int kIndicatorColumn = 67;

void DrawRowText(TextScreen& screen, int row, int column, std::string_view text,
                 uint8_t attribute) {
  screen.Fill(1, row, kScreenColumns, 1, ' ', attribute);
  screen.WriteText(column, row, text, attribute);
}

}  // namespace

size_t ViewTopLine(size_t cursorLine, int pageHeight) {
  const size_t back = static_cast<size_t>(std::max(pageHeight - 1, 0));
  return cursorLine > back ? cursorLine - back : 0;
}

void DrawTitleLine(TextScreen& screen, bool menuOn) {
  if (menuOn) {
    DrawRowText(screen, kTemplateTitleRow, 1, kMenu, kMenuAttribute);
  } else {
    DrawRowText(screen, kTemplateTitleRow, 1, kTitle, kTitleAttribute);
  }
}

void DrawErrorLine(TextScreen& screen, std::string_view message) {
  DrawRowText(screen, kTemplateTitleRow, 2, message, kErrorAttribute);
}

void DrawRestoredTitleLine(TextScreen& screen) {
  DrawRowText(screen, kTemplateTitleRow, 2, kRestoredTitle, kTitleAttribute);
}

void DrawStatusLine(TextScreen& screen, std::string_view fileName, bool capsLock, bool insert) {
  DrawRowText(screen, kTemplateStatusRow, kFileNameColumn, fileName, kStatusAttribute);
  // Blanks of equal width keep INS at column 73 whether or not CAPS is shown.
  std::string indicator = capsLock ? "CAPS  " : "      ";
  indicator += insert ? "INS" : "   ";
  screen.WriteText(kIndicatorColumn, kTemplateStatusRow, indicator, kIndicatorAttribute);
}

void DrawTextRows(TextScreen& screen, const TemplateBuffer& buffer) {
  const size_t cursorLine = buffer.CursorLine();
  const size_t top = ViewTopLine(cursorLine, kTemplatePageHeight);
  for (int i = 0; i < kTemplatePageHeight; ++i) {
    const int row = kTemplateFirstTextRow + i;
    const size_t line = top + static_cast<size_t>(i);
    screen.Fill(1, row, kScreenColumns, 1, ' ', kTextAttribute);
    if (line < buffer.LineCount()) screen.WriteText(1, row, buffer.Line(line), kTextAttribute);
  }
  // Lines do not scroll sideways, so a cursor at offset 100 is held at 79, which is column 80 on
  // the 1-based screen.
  const size_t column = std::min<size_t>(buffer.CursorColumn(), kScreenColumns - 1);
  screen.SetCursor(static_cast<int>(column) + 1,
                   kTemplateFirstTextRow + static_cast<int>(cursorLine - top));
}

void MarkCursorCell(TextScreen& screen) {
  Cell cell = screen.At(screen.cursorColumn(), screen.cursorRow());
  cell.attribute = kCursorCellAttribute;
  screen.Put(screen.cursorColumn(), screen.cursorRow(), cell);
}

}  // namespace kivo::editor
