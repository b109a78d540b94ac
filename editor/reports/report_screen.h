// What the windows of the Reports pull-down share: their help topic and colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/ui/colours.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

// The topic of KIVO.DOC that F1 opens in the Reports pull-down and its windows.
inline constexpr int kReportsHelpTopic = 1239;

// The dialogs: white frame and text on blue, the prompts in yellow.
inline constexpr uint8_t kReportWindow = Attr(colour::kWhite, colour::kBlue);
inline constexpr uint8_t kReportPrompt = Attr(colour::kYellow, colour::kBlue);
// The overwrite question: white on red.
inline constexpr uint8_t kReportWarning = Attr(colour::kWhite, colour::kRed);
inline constexpr uint8_t kReportWarningText = Attr(colour::kYellow, colour::kRed);
// The file name field: black on light grey.
inline constexpr uint8_t kReportField = Attr(colour::kBlack, colour::kLightGrey);

}  // namespace kivo::editor
