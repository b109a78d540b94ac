/*
 * Shows the help text on the full screen and scrolls it until Esc. Show loads the file before it
 * touches the screen, so a missing or empty file returns with nothing drawn. After that the
 * scrolling keys only change `top`, the number of the first line shown, counted from 1; the head
 * of the loop brings it back into range and DrawPage repaints the text rows and the counter.
 */
#include "editor/shell/help_viewer.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/text_utils.h"
#include "editor/shell/help_file.h"
#include "editor/ui/colours.h"

namespace kivo::editor {

namespace {

constexpr int kFirstTextRow = 2;
constexpr int kTextRows = 23;
// One less than kTextRows, so paging keeps one line of the previous page in view.
constexpr int kPage = 22;
constexpr int kLineCounterColumn = 55;

constexpr uint8_t kFrameText = Attr(colour::kBlack, colour::kLightGrey);
constexpr uint8_t kHelpText = Attr(colour::kWhite, colour::kBlue);

// The memory the system has free, in bytes.
long long FreeMemoryBytes() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 for a value it cannot give; the free memory is then shown as 0.
  if (pages < 0 || pageSize < 0) return 0;
  return static_cast<long long>(pages) * pageSize;
}

void DrawPage(TextScreen& screen, const HelpText& text, int top) {
  const int lines = static_cast<int>(text.lines.size());
  for (int i = 0; i < kTextRows; ++i) {
    const int row = kFirstTextRow + i;
    screen.Fill(1, row, kScreenColumns, 1, ' ', kHelpText);
    const int line = top + i;
    // Rows past the last line keep the blanks of the fill.
    if (line <= lines)
      screen.WriteText(1, row, text.lines[static_cast<size_t>(line - 1)], kHelpText);
  }
  std::string counter = "Line : " + std::to_string(top);
  // With 100 lines and top 78, 78 + 23 - 1 = 100: the last line is on the bottom text row and the
  // mark appears.
  if (top + kTextRows - 1 >= lines) counter += " End of File";
  screen.Fill(kLineCounterColumn, kScreenRows, kScreenColumns - kLineCounterColumn + 1, 1, ' ',
              kFrameText);
  screen.WriteText(kLineCounterColumn, kScreenRows, counter, kFrameText);
}

}  // namespace

void HelpFileViewer::Show(int topic) {
  const std::optional<std::string> path = LocateHelpFile(installedCopy_);
  if (!path) return;
  const std::optional<HelpText> text = ReadHelpFile(*path);
  if (!text || text->lines.empty()) return;
  const int lines = static_cast<int>(text->lines.size());

  windows_.Push(WindowRect{});
  screen_.SetCursorVisible(false);
  screen_.Clear(kFrameText);
  screen_.WriteText(2, 1, "The KIVO Help File Viewer", kFrameText);
  screen_.WriteText(
      2, kScreenRows,
      " " + UpperCase(text->fileName) + " " + std::to_string(FreeMemoryBytes()) + " Bytes free.",
      kFrameText);

  int top = topic;
  for (;;) {
    // The lower bound is applied last because lines - 22 falls below 1 in a short file: with 10
    // lines, topic 731 gives -12 and then 1. With 1000 lines, topic 990 gives 978.
    top = std::max(std::min(top, lines - kPage), 1);
    DrawPage(screen_, *text, top);
    const KeyCode key = keyboard_.ReadKey();
    switch (key) {
      case keys::kUp:
        --top;
        break;
      case keys::kDown:
        ++top;
        break;
      case keys::kPageUp:
        top -= kPage;
        break;
      case keys::kPageDown:
        top += kPage;
        break;
      case keys::kHome:
        top = 1;
        break;
      case keys::kEnd:
        top = lines - kPage;
        break;
      case keys::kEscape:
        screen_.Clear(kLightGreyOnBlack);
        windows_.Pop();
        return;
      default:
        break;
    }
  }
}

}  // namespace kivo::editor
