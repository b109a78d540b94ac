#include "engine/fatal_error.h"

#include <chrono>
#include <string>
#include <string_view>

#include "common/screen_write.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/pc_colours.h"
#include "platform/text_screen.h"

namespace kivo {

namespace {

using colour::kBlack;
using colour::kLightGrey;
using colour::kLightRed;

constexpr std::chrono::milliseconds kAbortPause{8000};

// Writes lines in light red the way a text program does: from a position, each line ending at
// column 1 of the next row.
class ErrorText {
 public:
  ErrorText(TextScreen& screen, int column, int row)
      : screen_(screen), column_(column), row_(row) {}

  void GoTo(int column, int row) {
    column_ = column;
    row_ = row;
  }
  void Line(std::string_view text) {
    ScreenWrite(screen_, column_, row_, text, kLightRed, kBlack);
    column_ = 1;
    ++row_;
    screen_.SetCursor(column_, row_);
  }
  void Blanks(size_t count) { Line(std::string(count, ' ')); }

 private:
  TextScreen& screen_;
  int column_;
  int row_;
};

std::string PadTo(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

}  // namespace

void FatalError(EngineScreen& engineScreen, int number) {
  if (number != 1 && number != 2 && number != 6 && number != 8 && number != 9) return;

  TextScreen& screen = engineScreen.model();
  screen.SetTextAttribute(MakeAttribute(kLightRed, kBlack));
  screen.Clear(screen.textAttribute());
  switch (number) {
    case 1: {
      ErrorText text(screen, 1, 1);
      text.Blanks(75);
      text.Line("Error 1: Make sure you have the RA Environment variable set in Autoexec.Bat");
      text.Line(PadTo("EG SET RA = C:\\RA", 75));
      text.Blanks(75);
      text.Line("KIVO Aborting!");
      break;
    }
    case 2: {
      ErrorText text(screen, 12, 5);
      text.Blanks(67);
      text.GoTo(12, 6);
      text.Line("Error 2: Config.Ra NOT found in the specified directory");
      text.Blanks(67);
      text.Line("KIVO Aborting!");
      break;
    }
    case 6: {
      ErrorText text(screen, 12, 5);
      text.Blanks(31);
      text.Line("The RA LogFile Cannot be opened");
      text.Blanks(31);
      text.Line("Either the path/logfile defined in Config.RA doesn't exist, OR");
      text.Line("the RA log is locked by another process...");
      text.Line("");
      text.Line("KIVO Aborting!");
      break;
    }
    case 8: {
      ErrorText text(screen, 12, 5);
      text.Blanks(67);
      text.GoTo(12, 6);
      text.Line("Users.BBS NOT found in the specified directory");
      text.Blanks(67);
      // No abort text and no pause: the run ends with exit code 0.
      engineScreen.Flush();
      throw FatalExit(0);
    }
    case 9: {
      ErrorText text(screen, 12, 6);
      text.Line("          !! Unable to open KIVO Configuration file !!");
      text.Blanks(71);
      text.Line("KIVO NEEDS to have a Configuration file in order to run...........   ");
      text.Line("Please run the configuration program supplied with KIVO in order to  ");
      text.Line("make this file...");
      text.Line("");
      text.Line("KIVO Aborting!");
      break;
    }
  }
  // No file of the system is held open between its operations, so there is nothing to close
  // before the end.
  screen.SetTextAttribute(MakeAttribute(kLightGrey, kBlack));
  engineScreen.Flush();
  CurrentClock().Pause(kAbortPause);
  throw FatalExit(number);
}

}  // namespace kivo
