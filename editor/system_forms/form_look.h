// The look of the System and Externals forms: their colours. Their windows are given by
// corners whose right column is the shadow's, as the shell's are (FrameLeftOfShadow in
// window_stack.h): a form at (3,3)-(77,19) has its frame from column 3 to 76, so that a
// 74-character separator drawn from column 1 of a form exactly fills its frame.
#pragma once

#include <cstdint>

#include "editor/ui/colours.h"

namespace kivo::editor {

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
