#include "engine/fatal_error.h"

#include <errno.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_write.h"
#include "engine/engine_log.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/path_report.h"
#include "platform/pc_colours.h"
#include "platform/runtime_error.h"
#include "platform/text_screen.h"

namespace kivo {

namespace {

using colour::kBlack;
using colour::kLightGrey;
using colour::kLightRed;

constexpr std::chrono::milliseconds kAbortPause{8000};

// Writes lines in light red the way a text program does: from a position, each line ending at
// column 1 of the row below it (a line longer than the screen is wide takes the rows it runs
// into). Keeps the lines that hold text, for standard error and the log.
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
    const int cells = column_ - 1 + static_cast<int>(text.size());
    row_ += cells > kScreenColumns ? (cells + kScreenColumns - 1) / kScreenColumns : 1;
    column_ = 1;
    screen_.SetCursor(column_, row_);
    const size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      kept_.emplace_back(text.substr(first, text.find_last_not_of(' ') - first + 1));
    }
  }
  void Blanks(size_t count) { Line(std::string(count, ' ')); }
  const std::vector<std::string>& kept() const { return kept_; }

 private:
  TextScreen& screen_;
  int column_;
  int row_;
  std::vector<std::string> kept_;
};

std::string PadTo(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// The text of screen `number`, from its first position; answers that position's column.
int DrawScreenText(ErrorText& text, int number) {
  switch (number) {
    case 1:
      text.Blanks(75);
      text.Line("Error 1: Make sure you have the RA Environment variable set in Autoexec.Bat");
      text.Line(PadTo("EG SET RA = C:\\RA", 75));
      text.Blanks(75);
      text.Line("KIVO Aborting!");
      return 1;
    case 2:
      text.Blanks(67);
      text.GoTo(12, 6);
      text.Line("Error 2: Config.Ra NOT found in the specified directory");
      text.Blanks(67);
      text.Line("KIVO Aborting!");
      return 12;
    case 6:
      text.Blanks(31);
      text.Line("The RA LogFile Cannot be opened");
      text.Blanks(31);
      text.Line("Either the path/logfile defined in Config.RA doesn't exist, OR");
      text.Line("the RA log is locked by another process...");
      text.Line("");
      text.Line("KIVO Aborting!");
      return 12;
    case 8:
      text.Blanks(67);
      text.GoTo(12, 6);
      text.Line("Users.BBS NOT found in the specified directory");
      // No abort text: the run ends without it.
      text.Blanks(67);
      return 12;
    default:  // 9
      text.Line("          !! Unable to open KIVO Configuration file !!");
      text.Blanks(71);
      text.Line("KIVO NEEDS to have a Configuration file in order to run...........   ");
      text.Line("Please run the configuration program supplied with KIVO in order to  ");
      text.Line("make this file...");
      text.Line("");
      text.Line("KIVO Aborting!");
      return 12;
  }
}

// The screen's lines as warnings in the log. A log that cannot be written must not hide the
// error itself, which the screen and standard error still show.
void LogScreenLines(const std::vector<std::string>& lines, const std::string& nodeText) {
  try {
    StartLog(nodeText);
    for (const std::string& line : lines) LogLine(LogType::kWarning, line, nodeText);
    LogBlankLine(nodeText);
  } catch (const RuntimeError&) {
  }
}

}  // namespace

void FatalError(EngineScreen& engineScreen, int number, const FatalReport& report,
                std::FILE* errors) {
  if (number != 1 && number != 2 && number != 6 && number != 8 && number != 9) return;

  TextScreen& screen = engineScreen.model();
  screen.SetTextAttribute(MakeAttribute(kLightRed, kBlack));
  screen.Clear(screen.textAttribute());
  const int startColumn = number == 1 ? 1 : 12;
  const int startRow = number == 1 ? 1 : number == 9 ? 6 : 5;
  ErrorText text(screen, startColumn, startRow);
  const int detailColumn = DrawScreenText(text, number);
  if (!report.path.empty()) {
    text.GoTo(detailColumn, screen.cursorRow());
    text.Line("Path: " + PathForReport(report.path));
  }
  if (!report.reason.empty()) {
    text.GoTo(detailColumn, screen.cursorRow());
    text.Line("Reason: " + report.reason);
  }
  // No file of the system is held open between its operations, so there is nothing to close
  // before the end.
  if (number != 8) screen.SetTextAttribute(MakeAttribute(kLightGrey, kBlack));
  engineScreen.Flush();

  if (!engineScreen.watched() && errors != nullptr) {
    for (const std::string& line : text.kept()) {
      std::fprintf(errors, "%s: %s\n", program_invocation_short_name, line.c_str());
    }
    std::fflush(errors);
  }
  if (!report.logNode.empty()) LogScreenLines(text.kept(), report.logNode);
  if (number != 8 && engineScreen.watched()) CurrentClock().Pause(kAbortPause);
  throw FatalExit(report.exitCode.value_or(number == 8 ? 0 : number));
}

}  // namespace kivo
