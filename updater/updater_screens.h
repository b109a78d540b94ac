// The updater's two full-screen messages, a warning and the success message, shown on the
// output main passes down (platform/screen_output.h).
//
// Each screen is cleared with the cursor hidden, gets its text at column 5 of row 10 and is
// shown; after a pause of kScreenPause through the clock it is cleared again with the normal
// cursor shown and the text attribute light grey on black, and shown once more.
//   warning: "**** WARNING" blinking light red, the message yellow, "   WARNING ****" blinking
//            light red;
//   success: "INFORMATION " blinking light green, "-  Update Successfull !!!!!" yellow.
// Either ends with a line end, which leaves the cursor at column 1 of row 11.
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
inline constexpr std::chrono::milliseconds kScreenPause{5000};

// Shows the warning screen with `message` (kConfigNotFoundMessage, kIncorrectVersionMessage).
void ShowWarningScreen(ScreenOutput& output, std::string_view message);
// Shows the success screen.
void ShowSuccessScreen(ScreenOutput& output);

}  // namespace kivo
