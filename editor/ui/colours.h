// Attributes the editor's screens share.
#pragma once

#include <cstdint>

#include "platform/pc_colours.h"
#include "platform/text_screen.h"

namespace kivo::editor {

// The attribute of a foreground (0..15) and a background colour. The PC shows eight
// backgrounds while blinking is on, so a bright background name (light cyan, light green, ...)
// gives its normal colour, as the PC's text background does; blinking is asked for only with
// colour::kBlink.
inline constexpr uint8_t Attr(int foreground, int background) {
  return MakeAttribute(foreground & 0x0F, background & 0x07);
}

// Menus and the status line: black on light grey, the highlighted item on light green.
inline constexpr uint8_t kMenuText = Attr(colour::kBlack, colour::kLightGrey);
inline constexpr uint8_t kMenuHighlight = Attr(colour::kBlack, colour::kLightGreen);
inline constexpr uint8_t kMenuHotLetter = Attr(colour::kRed, colour::kLightGrey);
inline constexpr uint8_t kMenuHotLetterHighlight = Attr(colour::kRed, colour::kLightGreen);
inline constexpr uint8_t kStatusText = kMenuText;
inline constexpr uint8_t kStatusKey = Attr(colour::kRed, colour::kLightGrey);

// A warning window: what it is filled and framed with, its title, and its lines.
struct WarningColours {
  uint8_t fill;
  uint8_t title;
  uint8_t text;
};

}  // namespace kivo::editor
