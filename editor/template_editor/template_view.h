// How the template editor shows its text: the title or menu line (row 1), the text rows from
// row 2, and the status line with the file name and the CAPS/INS indicator.
//
// The view: with P text rows, the top line is found by going back from the cursor's line by at
// most P - 1 lines, so the cursor's line stands on text row min(its line number, P) and the
// lines above it fill the window. Lines are shown 80 columns wide; rows below the text are
// blank.
#pragma once

#include <cstddef>
#include <string_view>

#include "editor/template_editor/template_buffer.h"
#include "platform/text_screen.h"

namespace kivo::editor {

inline constexpr int kTemplateTitleRow = 1;
inline constexpr int kTemplateFirstTextRow = 2;
inline constexpr int kTemplateStatusRow = kScreenRows - 1;

// The page height P for a screen of `rows` rows: 2 x (rows div 2 - 1), 22 for 25 rows.
constexpr int PageHeight(int rows) { return 2 * (rows / 2 - 1); }
inline constexpr int kTemplatePageHeight = PageHeight(kScreenRows);

// The first line shown when the cursor is on line `cursorLine` (both 0-based).
size_t ViewTopLine(size_t cursorLine, int pageHeight);

// Row 1: the title (menu off) or the key menu (menu on).
void DrawTitleLine(TextScreen& screen, bool menuOn);
// Row 1 showing an error ("File too big", "Read Error", "Write Error") in yellow on red.
void DrawErrorLine(TextScreen& screen, std::string_view message);
// Row 1 after an error has been seen: "KIVO Template Editor v1.0".
void DrawRestoredTitleLine(TextScreen& screen);

// Row 24: the file name from column 5, and the indicator from column 67 in red: "CAPS  INS",
// "CAPS     ", "      INS" or blanks.
void DrawStatusLine(TextScreen& screen, std::string_view fileName, bool capsLock, bool insert);

// The text rows for the buffer's cursor, and the cursor placed on its cell.
void DrawTextRows(TextScreen& screen, const TemplateBuffer& buffer);
// Shows the cursor's cell in light cyan, as while waiting for a key.
void MarkCursorCell(TextScreen& screen);

}  // namespace kivo::editor
