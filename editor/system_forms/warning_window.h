// The warning windows of the System and Externals forms: " !!! Warning !!! " blinking red on
// light cyan at row 3 and the message lines in yellow on blue from row 5, each centred in the
// window. A timed warning closes by itself (the pause goes through the context's clock, so
// tests never wait); the other kind closes on the next key, which is otherwise ignored.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "editor/ui/editor_context.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

// The window most warnings of these forms open in, (21,8)-(56,17) by its corners.
inline constexpr WindowRect kWarningCorners{21, 8, 56, 17};
// The smaller one of "File not found!!!" and the range refusals, (21,8)-(56,16).
inline constexpr WindowRect kSmallWarningCorners{21, 8, 56, 16};

struct Warning {
  WindowRect corners = kWarningCorners;
  std::vector<std::string> lines;
};

// Shows `warning` for `duration`, then closes it.
void ShowWarningFor(EditorContext& context, const Warning& warning,
                    std::chrono::milliseconds duration);
// Shows `warning` until a key is pressed, then closes it.
void ShowWarningUntilKey(EditorContext& context, const Warning& warning);

// Writes `text` centred on `row` of the current window (between its frame columns).
void WriteCentredInFrame(WindowStack& windows, int row, const std::string& text, uint8_t attribute);

}  // namespace kivo::editor
