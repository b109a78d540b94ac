// The colours of the message forms and their dialogs.
//
// Forms and dialogs are black on light grey like the menus; field values stand out in white on
// blue and are typed in yellow on blue; the field that has the cursor (a switch or a choice) is
// shown in the menus' highlight colour. Refusals and the F3/F5 hints are red; warnings are
// yellow on blue with a blinking red title.
#pragma once

#include <cstdint>

#include "editor/ui/colours.h"

namespace kivo::editor::form_colour {

inline constexpr uint8_t kText = Attr(colour::kBlack, colour::kLightGrey);
inline constexpr uint8_t kFrame = Attr(colour::kWhite, colour::kLightGrey);
inline constexpr uint8_t kTitle = Attr(colour::kBlue, colour::kLightGrey);
inline constexpr uint8_t kHeadingActive = Attr(colour::kRed, colour::kLightGrey);
inline constexpr uint8_t kHeadingInactive = Attr(colour::kDarkGrey, colour::kLightGrey);
inline constexpr uint8_t kHint = Attr(colour::kRed, colour::kLightGrey);
inline constexpr uint8_t kRefusal = Attr(colour::kRed, colour::kLightGrey);
inline constexpr uint8_t kValue = Attr(colour::kWhite, colour::kBlue);
inline constexpr uint8_t kTyping = Attr(colour::kYellow, colour::kBlue);
inline constexpr uint8_t kCurrent = kMenuHighlight;
inline constexpr uint8_t kWarning = Attr(colour::kYellow, colour::kBlue);
inline constexpr uint8_t kWarningTitle =
    static_cast<uint8_t>(Attr(colour::kRed, colour::kBlue) | colour::kBlink);
inline constexpr uint8_t kBlinkingValue = static_cast<uint8_t>(kValue | colour::kBlink);

}  // namespace kivo::editor::form_colour
