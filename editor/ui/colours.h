// Attributes the editor's screens share.
#pragma once

#include <cstdint>

#include "platform/pc_colours.h"
#include "platform/text_screen.h"

namespace kivo::editor {

inline constexpr uint8_t Attr(int foreground, int background) {
  return MakeAttribute(foreground, background);
}

// Menus and the status line: black on light grey, the highlighted item on light green.
inline constexpr uint8_t kMenuText = Attr(colour::kBlack, colour::kLightGrey);
inline constexpr uint8_t kMenuHighlight = Attr(colour::kBlack, colour::kLightGreen);
inline constexpr uint8_t kMenuHotLetter = Attr(colour::kRed, colour::kLightGrey);
inline constexpr uint8_t kStatusText = kMenuText;

}  // namespace kivo::editor
