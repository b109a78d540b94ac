// The colours of the editor's forms: the roles every form's colours play, and the two looks
// that fill them.
//
// The message forms and their dialogs are black on light grey like the menus: values stand out
// in white on blue and are typed in yellow on blue, the switch or choice that has the cursor is
// shown in the menus' highlight colour, refusals and hints are red, the heading of the part
// being edited red and the other dark grey. Their warnings are yellow on blue with a blinking
// red title.
//
// The System and Externals forms are light cyan on blue with yellow values; a field being
// edited is black on cyan with its old value in yellow on cyan, refusals and hints light red.
// Their warnings are light cyan on blue with a blinking red title on light cyan and the lines
// in yellow.
#pragma once

#include <cstdint>

#include "editor/ui/colours.h"

namespace kivo::editor {

struct FormColours {
  uint8_t frame;
  uint8_t title;
  uint8_t text;             // labels, and what the form's windows are filled with
  uint8_t headingActive;    // the heading of the part being edited
  uint8_t headingInactive;  // the heading of the other part
  uint8_t value;            // a value as the form shows it
  uint8_t current;          // a switch or a choice while it has the cursor
  uint8_t typing;           // a line field's cells while it is edited (its field colour)
  uint8_t oldValue;         // a line field's old value when it is entered (its initial colour)
  uint8_t note;             // refusals and hints beside the fields
  uint8_t hudsonBlank;      // the cells of the area field after a Hudson board number
  WarningColours warning;
};

inline constexpr FormColours kMessageFormColours{
    .frame = Attr(colour::kWhite, colour::kLightGrey),
    .title = Attr(colour::kBlue, colour::kLightGrey),
    .text = Attr(colour::kBlack, colour::kLightGrey),
    .headingActive = Attr(colour::kRed, colour::kLightGrey),
    .headingInactive = Attr(colour::kDarkGrey, colour::kLightGrey),
    .value = Attr(colour::kWhite, colour::kBlue),
    .current = kMenuHighlight,
    .typing = Attr(colour::kYellow, colour::kBlue),
    .oldValue = Attr(colour::kWhite, colour::kBlue),
    .note = Attr(colour::kRed, colour::kLightGrey),
    .hudsonBlank = Attr(colour::kBlack, colour::kLightGrey),
    .warning = {.fill = Attr(colour::kYellow, colour::kBlue),
                .title = static_cast<uint8_t>(Attr(colour::kRed, colour::kBlue) | colour::kBlink),
                .text = Attr(colour::kYellow, colour::kBlue)},
};

inline constexpr FormColours kSystemFormColours{
    .frame = Attr(colour::kLightCyan, colour::kBlue),
    .title = Attr(colour::kWhite, colour::kBlue),
    .text = Attr(colour::kLightCyan, colour::kBlue),
    .headingActive = Attr(colour::kRed, colour::kBlue),
    .headingInactive = Attr(colour::kDarkGrey, colour::kBlue),
    .value = Attr(colour::kYellow, colour::kBlue),
    .current = Attr(colour::kBlack, colour::kCyan),
    .typing = Attr(colour::kBlack, colour::kCyan),
    .oldValue = Attr(colour::kYellow, colour::kCyan),
    .note = Attr(colour::kLightRed, colour::kBlue),
    .hudsonBlank = Attr(colour::kLightGrey, colour::kLightGrey),
    .warning = {.fill = Attr(colour::kLightCyan, colour::kBlue),
                .title =
                    static_cast<uint8_t>(Attr(colour::kRed, colour::kLightCyan) | colour::kBlink),
                .text = Attr(colour::kYellow, colour::kBlue)},
};

}  // namespace kivo::editor
