/*
 * Draws the engine's banner and a two-row status box, one row for the current action and one for
 * its result. Each call changes the screen model first and then flushes it to the output, so the
 * model stays current even without an output.
 */
#include "engine/status_box.h"

#include <string>

#include "common/screen_write.h"
#include "platform/pc_colours.h"
#include "platform/text_screen.h"

namespace kivo {

namespace {

using colour::kBlack;
using colour::kLightGreen;
using colour::kLightGrey;
using colour::kWhite;
using colour::kYellow;

constexpr int kTextColumn = 13;
// Counts both end columns: with 80 columns, 80 - 13 + 1 = 68 characters fit.
constexpr size_t kTextWidth = kScreenColumns - kTextColumn + 1;

// Code page 437: "│" above the box, "├─Action─»" and "└─Result─»".
constexpr std::string_view kBoxTop = "\xB3";
// The literal is split because a hex escape takes in every hex digit after it, and the "A" of
// "Action" is one.
constexpr std::string_view kActionLabel =
    "\xC3\xC4"
    "Action\xC4\xAF";
constexpr std::string_view kResultLabel =
    "\xC0\xC4"
    "Result\xC4\xAF";

constexpr std::string_view kBanner =
    "KIVO v1.31+  -  the automatic message poster for RemoteAccess 2.x";

}  // namespace

void EngineScreen::Flush() {
  if (output_ != nullptr) output_->Show(model_);
}

void EngineScreen::ShowStatusRow(int row, std::string_view label, std::string_view text,
                                 int colour) {
  // Blanking the whole row first keeps the tail of a longer earlier text from showing behind a
  // shorter one.
  model_.Fill(1, row, kScreenColumns, 1, ' ', MakeAttribute(kLightGrey, kBlack));
  // Label and text stay inside the row.
  model_.WriteText(1, row, label, MakeAttribute(kWhite, kBlack));
  model_.WriteText(kTextColumn, row, text.substr(0, kTextWidth), MakeAttribute(colour, kBlack));
  model_.SetCursor(1, 14);
  model_.SetTextAttribute(MakeAttribute(kLightGrey, kBlack));
  Flush();
}

void EngineScreen::ShowBanner() {
  model_.SetTextAttribute(MakeAttribute(kLightGrey, kBlack));
  model_.Clear(model_.textAttribute());
  ScreenWrite(model_, 1, 3, kBanner, kLightGrey, kBlack);
  model_.SetCursor(1, 4);
  Flush();
}

void EngineScreen::DrawStatusBox() {
  ShowAction("");
  ShowResult("");
}

void EngineScreen::ShowAction(std::string_view text) {
  // Stops one column short, so the last cell of row 4 keeps its content.
  model_.Fill(1, 4, kScreenColumns - 1, 1, ' ', MakeAttribute(kLightGrey, kBlack));
  model_.WriteText(1, 4, kBoxTop, MakeAttribute(kWhite, kBlack));
  ShowStatusRow(5, kActionLabel, text, kYellow);
}

void EngineScreen::ShowResult(std::string_view text) {
  ShowStatusRow(6, kResultLabel, text, kLightGreen);
}

}  // namespace kivo
