// ScreenWrite: coloured text at a position of the text screen, the way the engine writes its
// banner, status rows and error screens.
#pragma once

#include <string_view>

#include "platform/text_screen.h"

namespace kivo {

// Writes the characters of `text` from the 1-based column and row with the attribute
// background x 16 + foreground. As in the PC's video memory, the cells follow each other row by
// row: text that passes column 80 goes on at column 1 of the next row. Characters that fall
// before the first or after the last cell of the screen are dropped.
void ScreenWrite(TextScreen& screen, int column, int row, std::string_view text, int foreground,
                 int background);

}  // namespace kivo
