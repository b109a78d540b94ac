// The updater's two full-screen messages, a warning and the success message, and the outputs
// they are shown on.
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
#include <cstdio>
#include <string_view>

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

// Where the screens go.
class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;
  // Shows the screen as it now is.
  virtual void Show(const TextScreen& screen) = 0;
};

// Shows the screens through a backend: the terminal, or the memory screen of a test.
class BackendOutput : public ScreenOutput {
 public:
  explicit BackendOutput(ScreenBackend& backend) : presenter_(backend) {}
  void Show(const TextScreen& screen) override { presenter_.Present(screen); }

 private:
  ScreenPresenter presenter_;
};

// For an output that is no terminal (a pipe, a log file): no escape codes, but the text of each
// row of a shown screen that holds any, as one plain UTF-8 line without the blanks around it,
// so the message can still be read. A cleared screen writes nothing.
class PlainTextOutput : public ScreenOutput {
 public:
  explicit PlainTextOutput(std::FILE* out) : out_(out) {}
  void Show(const TextScreen& screen) override;

 private:
  std::FILE* out_;
};

// Shows the warning screen with `message` (kConfigNotFoundMessage, kIncorrectVersionMessage);
// a `note` stands in yellow on the row below, from the same column (the line end then follows
// the note).
void ShowWarningScreen(ScreenOutput& output, std::string_view message, std::string_view note = {});
// Shows the success screen.
void ShowSuccessScreen(ScreenOutput& output);

}  // namespace kivo
