/*
 * Builds a message in one TextScreen and hands it to the output twice, with the text before the
 * pause and blank after it. The two public functions only choose the coloured pieces, and a shared
 * helper does the layout and timing. Each call returns only after the pause and the clearing, so
 * RunUpdater deletes the state file after the success screen is gone.
 */
#include "updater/updater_screens.h"

#include <initializer_list>
#include <string>

#include "platform/clock.h"
#include "platform/pc_colours.h"

namespace kivo {

namespace {

using colour::kBlack;
using colour::kLightGreen;
using colour::kLightRed;
using colour::kYellow;

constexpr int kMessageColumn = 5;
constexpr int kMessageRow = 10;

struct Piece {
  std::string_view text;
  uint8_t attribute;
};

constexpr uint8_t Blinking(int foreground) {
  return static_cast<uint8_t>(MakeAttribute(foreground, kBlack) | kBlinkBit);
}

// Shows the pieces one after the other from the message position, and the note in the row
// below, waits, and clears the screen again.
void ShowMessage(ScreenOutput& output, std::initializer_list<Piece> pieces,
                 std::string_view note = {}) {
  TextScreen screen;
  screen.Clear(kLightGreyOnBlack);
  screen.SetCursorVisible(false);
  int column = kMessageColumn;
  for (const Piece& piece : pieces) {
    screen.WriteText(column, kMessageRow, piece.text, piece.attribute);
    // One column is counted per byte, so a piece with multi-byte characters would shift what
    // follows. The 12 bytes of "**** WARNING" put the message at column 5 + 12 = 17.
    column += static_cast<int>(piece.text.size());
  }
  int lastRow = kMessageRow;
  if (!note.empty()) {
    screen.WriteText(kMessageColumn, ++lastRow, note, MakeAttribute(kYellow, kBlack));
  }
  // Row 11 without a note, row 12 with one, because writing the note advanced lastRow.
  screen.SetCursor(1, lastRow + 1);  // the line end after the message
  output.Show(screen);

  CurrentClock().Pause(kScreenPause);

  screen.Clear(kLightGreyOnBlack);
  screen.SetCursorVisible(true);
  screen.SetTextAttribute(kLightGreyOnBlack);
  output.Show(screen);
}

}  // namespace

void ShowWarningScreen(ScreenOutput& output, std::string_view message, std::string_view note) {
  ShowMessage(output,
              {{"**** WARNING", Blinking(kLightRed)},
               {message, MakeAttribute(kYellow, kBlack)},
               {"   WARNING ****", Blinking(kLightRed)}},
              note);
}

void ShowSuccessScreen(ScreenOutput& output) {
  ShowMessage(output, {{"INFORMATION ", Blinking(kLightGreen)},
                       {"-  Update Successfull !!!!!", MakeAttribute(kYellow, kBlack)}});
}

}  // namespace kivo
