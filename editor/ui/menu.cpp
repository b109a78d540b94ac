/*
 * Runs a vertical list of choices in a framed window, either a pull-down menu or the numbers 1 to
 * 10. Both runners build the entry texts, open a ScopedWindow and loop over ListWindow::Step,
 * which draws the entries, waits for one key and answers what it meant. The runner owns the
 * highlight and passes it by reference, so it must be in range before the first Step.
 */
#include "editor/ui/menu.h"

#include <string_view>

#include "editor/ui/colours.h"
#include "editor/ui/status_line.h"

namespace kivo::editor {

namespace {

enum class ListKey { kNone, kChoose, kEscape, kLeft, kRight, kAltX };

// One pass of a list: draws the entries, reads a key, moves the highlight or says what to do.
class ListWindow {
 public:
  ListWindow(EditorContext& context, WindowRect frame, std::vector<std::string> entries,
             int helpTopic)
      : context_(context), frame_(frame), entries_(std::move(entries)), helpTopic_(helpTopic) {}

  // Needs at least one entry. Adding count before the remainder keeps Up from going negative: with
  // 4 entries, Up from 0 gives (0 + 4 - 1) % 4 = 3. F1 and unknown keys answer kNone, so the
  // caller makes another pass and redraws.
  ListKey Step(int& highlighted) {
    Draw(highlighted);
    const KeyCode key = context_.keyboard.ReadKey();
    const int count = static_cast<int>(entries_.size());
    switch (key) {
      case keys::kUp:
        highlighted = (highlighted + count - 1) % count;
        return ListKey::kNone;
      case keys::kDown:
        highlighted = (highlighted + 1) % count;
        return ListKey::kNone;
      case keys::kEnter:
        return ListKey::kChoose;
      case keys::kEscape:
        return ListKey::kEscape;
      case keys::kLeft:
        return ListKey::kLeft;
      case keys::kRight:
        return ListKey::kRight;
      default:
        break;
    }
    if (key == AltKey('X')) return ListKey::kAltX;
    if (key == FunctionKey(1)) context_.help.Show(helpTopic_);
    return ListKey::kNone;
  }

 private:
  void Draw(int highlighted) {
    TextScreen& screen = context_.screen;
    screen.SetCursorVisible(false);
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
      const uint8_t attribute = i == highlighted ? kMenuHighlight : kMenuText;
      const int row = frame_.top + 1 + i;
      // The row is cleared in the plain colour first, so the highlight covers just the text and
      // its own blanks.
      screen.Fill(frame_.left + 1, row, frame_.width() - 2, 1, ' ', kMenuText);
      screen.WriteText(frame_.left + 1, row, entries_[static_cast<size_t>(i)], attribute);
    }
  }

  EditorContext& context_;
  WindowRect frame_;
  std::vector<std::string> entries_;
  int helpTopic_;
};

}  // namespace

MenuExit RunPullDown(EditorContext& context, const MenuSpec& spec, int& highlighted,
                     const std::function<void(int)>& choose) {
  std::vector<std::string> entries;
  for (const MenuItem& item : spec.items) entries.push_back(item.text);
  const int count = static_cast<int>(entries.size());
  // An empty menu leaves before a window opens; Step would otherwise take a remainder by zero.
  if (count == 0) return MenuExit::kEscape;
  if (highlighted < 0 || highlighted >= count) highlighted = 0;
  const WindowRect frame = FrameLeftOfShadow(spec.frame);
  // Opening saves the whole screen before the first description is written, so leaving also brings
  // the old status line back.
  ScopedWindow window(context.windows, frame, kMenuText, kMenuText);
  ListWindow list(context, frame, std::move(entries), spec.helpTopic);
  for (;;) {
    ShowMenuStatus(context.screen, spec.items[static_cast<size_t>(highlighted)].description);
    switch (list.Step(highlighted)) {
      case ListKey::kChoose:
        choose(highlighted);
        break;
      case ListKey::kEscape:
        return MenuExit::kEscape;
      case ListKey::kLeft:
        return MenuExit::kLeft;
      case ListKey::kRight:
        return MenuExit::kRight;
      case ListKey::kAltX:
        return MenuExit::kAltX;
      case ListKey::kNone:
        break;
    }
  }
}

WindowRect NumberListFrame(const std::string& label) {
  return label == "Msg" ? WindowRect{37, 5, 47, 16} : WindowRect{37, 5, 51, 16};
}

std::string NumberListEntry(const std::string& label, int number) {
  // One-digit numbers get a second blank to keep the entries equally wide: " Msg  1 " and " Msg 10
  // " both take 8 columns, the inside of a frame from 37 to 46.
  std::string entry = label + (number < 10 ? "  " : " ") + std::to_string(number);
  return " " + entry + " ";
}

void RunNumberList(EditorContext& context, const NumberListSpec& spec, int& number,
                   const std::function<void(int)>& choose) {
  std::vector<std::string> entries;
  for (int n = 1; n <= 10; ++n) entries.push_back(NumberListEntry(spec.label, n));
  const WindowRect frame = FrameLeftOfShadow(NumberListFrame(spec.label));
  if (number < 1 || number > 10) number = 1;
  int highlighted = number - 1;
  ScopedWindow window(context.windows, frame, kMenuText, kMenuText);
  ListWindow list(context, frame, std::move(entries), spec.helpTopic);
  for (;;) {
    if (!spec.status.empty()) ShowFieldStatus(context.screen, spec.status);
    const ListKey key = list.Step(highlighted);
    // Stored after each key, so the caller gets the last highlight even when the list is left with
    // Esc.
    number = highlighted + 1;
    if (key == ListKey::kChoose) choose(number);
    if (key == ListKey::kEscape) return;
  }
}

}  // namespace kivo::editor
