#include "engine/status_box.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/screen_write.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/memory_screen.h"
#include "platform/pc_colours.h"
#include "platform/terminal_screen.h"
#include "platform/text_screen.h"

namespace kivo {

namespace {

using colour::kBlack;
using colour::kLightGreen;
using colour::kLightGrey;
using colour::kWhite;
using colour::kYellow;

constexpr int kTextColumn = 13;
constexpr size_t kTextWidth = kScreenColumns - kTextColumn + 1;

// Code page 437: "│" above the box, "├─Action─»" and "└─Result─»".
constexpr std::string_view kBoxTop = "\xB3";
constexpr std::string_view kActionLabel =
    "\xC3\xC4"
    "Action\xC4\xAF";
constexpr std::string_view kResultLabel =
    "\xC0\xC4"
    "Result\xC4\xAF";

constexpr std::string_view kBanner =
    "KIVO v1.31+  -  the automatic message poster for RemoteAccess 2.x";

// The terminal the model is drawn on, present only when standard output is a terminal.
struct Terminal {
  TerminalScreen backend{STDOUT_FILENO};
  ScreenPresenter presenter{backend};
};

Terminal* TheTerminal() {
  static const std::unique_ptr<Terminal> terminal =
      IsTerminal(STDOUT_FILENO) ? std::make_unique<Terminal>() : nullptr;
  return terminal.get();
}

// One status row: cleared, the label in white from column 1, the text from column 13; then the
// cursor goes to column 1 of row 14 in light grey. The whole row is cleared, column 80
// included: 79 blanks would leave the last character of a text that reached the row's end
// standing behind a shorter one.
void ShowStatusRow(int row, std::string_view label, std::string_view text, int colour) {
  TextScreen& screen = EngineScreen();
  ScreenWrite(screen, 1, row, std::string(kScreenColumns, ' '), kLightGrey, kBlack);
  ScreenWrite(screen, 1, row, label, kWhite, kBlack);
  ScreenWrite(screen, kTextColumn, row, text.substr(0, kTextWidth), colour, kBlack);
  screen.SetCursor(1, 14);
  screen.SetTextAttribute(MakeAttribute(kLightGrey, kBlack));
  FlushEngineScreen();
}

// The screen as plain UTF-8 lines, up to its last row that is not blank.
std::string PlainText(const TextScreen& screen) {
  std::vector<std::string> rows = DumpText(screen);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += Cp437ToUtf8(row) + "\n";
  return text;
}

void WriteDump(const TextScreen& screen, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& row : DumpText(screen)) out << row << '\n';
  for (const std::string& row : DumpAttributes(screen)) out << row << '\n';
}

}  // namespace

TextScreen& EngineScreen() {
  static TextScreen screen;
  return screen;
}

bool ScreenIsWatched() { return TheTerminal() != nullptr; }

void FlushEngineScreen() {
  if (Terminal* terminal = TheTerminal()) terminal->presenter.Present(EngineScreen());
}

void FinishEngineScreen() {
  const TextScreen& screen = EngineScreen();
  if (Terminal* terminal = TheTerminal()) {
    terminal->presenter.Present(screen);
    terminal->backend.Finish();
  } else {
    const std::string text = PlainText(screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (std::optional<std::string> dump = GetEnv("KIVO_SCREEN_DUMP"); dump && !dump->empty()) {
    WriteDump(screen, *dump);
  }
}

void ShowBanner() {
  TextScreen& screen = EngineScreen();
  screen.SetTextAttribute(MakeAttribute(kLightGrey, kBlack));
  screen.Clear(screen.textAttribute());
  ScreenWrite(screen, 1, 3, kBanner, kLightGrey, kBlack);
  screen.SetCursor(1, 4);
  FlushEngineScreen();
}

void DrawStatusBox() {
  ShowAction("");
  ShowResult("");
}

void ShowAction(std::string_view text) {
  TextScreen& screen = EngineScreen();
  ScreenWrite(screen, 1, 4, std::string(kScreenColumns - 1, ' '), kLightGrey, kBlack);
  ScreenWrite(screen, 1, 4, kBoxTop, kWhite, kBlack);
  ShowStatusRow(5, kActionLabel, text, kYellow);
}

void ShowResult(std::string_view text) { ShowStatusRow(6, kResultLabel, text, kLightGreen); }

}  // namespace kivo
