// The look of the System and Externals forms: their colours, and where a window's frame lies.
//
// The window corners these forms are given include the shadow column on the right: the frame
// of a window given as (3,3)-(77,19) runs from column 3 to 76, its shadow is column 77, and its
// bottom row is 19 with the shadow below it. (A 74-character separator drawn "from column 1" of
// such a window exactly fills its frame, and pull-down items exactly fill their windows the
// same way.)
#pragma once

#include <cstdint>

#include "editor/ui/colours.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

// The frame of a window given by its corners as above.
inline constexpr WindowRect FrameOf(WindowRect corners) {
  return {corners.left, corners.top, corners.right - 1, corners.bottom};
}

// Forms: light cyan labels on blue, the active label white, values yellow; a field being
// edited black on cyan, its old value yellow on cyan.
inline constexpr uint8_t kFormFrame = Attr(colour::kLightCyan, colour::kBlue);
inline constexpr uint8_t kFormTitle = Attr(colour::kWhite, colour::kBlue);
inline constexpr uint8_t kFormLabel = Attr(colour::kLightCyan, colour::kBlue);
inline constexpr uint8_t kFormActiveLabel = Attr(colour::kWhite, colour::kBlue);
inline constexpr uint8_t kFormValue = Attr(colour::kYellow, colour::kBlue);
inline constexpr uint8_t kFormNote = Attr(colour::kLightRed, colour::kBlue);
inline constexpr uint8_t kFieldEditing = Attr(colour::kBlack, colour::kCyan);
inline constexpr uint8_t kFieldOld = Attr(colour::kYellow, colour::kCyan);

}  // namespace kivo::editor
