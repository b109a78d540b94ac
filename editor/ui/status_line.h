// The status line, row 24 of the editor's screen.
#pragma once

#include <string_view>

#include "platform/text_screen.h"

namespace kivo::editor {

inline constexpr int kStatusRow = 24;
inline constexpr int kStatusTextColumn = 15;

// Writes `text` from column 15 of the status line in black on light grey and blanks the rest of
// the row (the keys at the left stay as drawn).
void ShowStatusText(TextScreen& screen, std::string_view text);

// The description of a highlighted menu item: "│ " and the text.
void ShowMenuStatus(TextScreen& screen, std::string_view description);

// The help text of a form field: "  │ " and the text, padded with blanks to 62 characters.
void ShowFieldStatus(TextScreen& screen, std::string_view text);

}  // namespace kivo::editor
