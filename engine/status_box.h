// The engine's screen: a text screen model with the banner and the status box, the step under
// way (Action, row 5, yellow) and its outcome (Result, row 6, light green).
//
// The screen is an object the run owns (RunContext::screen) and passes down to every step that
// shows something; nothing else in the engine keeps a screen. Each change is shown on the
// output it was given: the terminal, when standard output is one (the last screen is then left
// standing when the run ends), or none, in which case main prints the last screen as plain
// text at the end of the run (FinishEngineScreen in run_flow.h). Tests give it no output, or a
// memory screen, and read the model.
#pragma once

#include <string_view>

#include "platform/screen_output.h"
#include "platform/text_screen.h"

namespace kivo {

class EngineScreen {
 public:
  // `output` shows the model after every change; nullptr keeps the model alone.
  explicit EngineScreen(ScreenOutput* output = nullptr) : output_(output) {}
  EngineScreen(const EngineScreen&) = delete;
  EngineScreen& operator=(const EngineScreen&) = delete;

  TextScreen& model() { return model_; }
  const TextScreen& model() const { return model_; }
  // Shows the model on the output, when there is one.
  void Flush();
  // Whether a person can see the screen: it has an output (the terminal, when standard output
  // is one). Otherwise reports that matter also go to standard error, and no pause waits for a
  // reader.
  bool watched() const { return output_ != nullptr; }

  // The banner: light grey on black, the screen cleared, the program and version on row 3.
  void ShowBanner();
  // The Action and Result rows with empty texts.
  void DrawStatusBox();
  // Texts longer than the row (68 characters from column 13) are cut at its end.
  void ShowAction(std::string_view text);
  void ShowResult(std::string_view text);

 private:
  // One status row: cleared, the label in white from column 1, the text from column 13; then
  // the cursor goes to column 1 of row 14 in light grey. The whole row is cleared, column 80
  // included: 79 blanks would leave the last character of a text that reached the row's end
  // standing behind a shorter one.
  void ShowStatusRow(int row, std::string_view label, std::string_view text, int colour);

  TextScreen model_;
  ScreenOutput* output_;
};

}  // namespace kivo
