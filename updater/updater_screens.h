// The updater's two full-screen messages, a warning and the success message, shown on the
// output main passes down (platform/screen_output.h).
//
// Each screen is cleared with the cursor hidden, gets its text at column 5 of row 10 and is
// shown; after a pause of kScreenPause through the clock it is cleared again with the normal
// cursor shown and the text attribute light grey on black, and shown once more.
//   warning: "**** WARNING" blinking light red, the message yellow, "   WARNING ****" blinking
//            light red;
//   success: "INFORMATION " blinking light green, "-  Update Successfull !!!!!" yellow.
// Either ends with a line end, which leaves the cursor at column 1 of the row below.
#pragma once

#include <chrono>
#include <string_view>

#include "platform/screen_output.h"
#include "platform/text_screen.h"

namespace kivo {

inline constexpr std::string_view kConfigNotFoundMessage =
    "  KIVO.CFG Not Found......Aborting!!!!!";
inline constexpr std::string_view kIncorrectVersionMessage =
    "  Incorrect Version.......Aborting!!!!!";
// The line below "Incorrect Version" for a file that is already in the current layout.
inline constexpr std::string_view kAlreadyCurrentNote =
    "KIVO.CFG is already in the current layout: nothing to convert.";
inline constexpr std::chrono::milliseconds kScreenPause{5000};

// Shows the warning screen with `message` (kConfigNotFoundMessage, kIncorrectVersionMessage);
// a `note` stands in yellow on the row below, from the same column (the line end then follows
// the note).
void ShowWarningScreen(ScreenOutput& output, std::string_view message, std::string_view note = {});
// Shows the success screen.
void ShowSuccessScreen(ScreenOutput& output);

}  // namespace kivo
