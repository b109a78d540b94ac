/*
 * Turns keys into changes of three fields: the selected item, the active flag and the saved flag.
 * Run repeats Step, which draws from these fields, waits for one key and acts on it. An opened
 * item runs inside that same Step, so the bar handles no key until the box, viewer or module
 * returns. The saved flag matters only to ConfirmExit.
 */
#include "editor/shell/main_loop.h"

#include "editor/shell/about_box.h"
#include "editor/shell/config_files.h"
#include "editor/shell/exit_sequence.h"
#include "editor/shell/shell_screen.h"

namespace kivo::editor {

namespace {

// Items 2..6 are the modules; their neighbours wrap within that range.
int ModuleNeighbour(int item, MenuExit direction) {
  constexpr int kFirst = kSystemItem;
  constexpr int kLast = kReportsItem;
  if (direction == MenuExit::kLeft) return item == kFirst ? kLast : item - 1;
  return item == kLast ? kFirst : item + 1;
}

}  // namespace

void MainLoop::Run() {
  while (Step()) {
  }
}

void MainLoop::Draw() {
  DrawMenuBar(context_.screen, selected_, barActive_);
  DrawShellStatus(context_.screen, selected_, barActive_);
  context_.screen.SetCursorVisible(false);
}

bool MainLoop::Step() {
  Draw();
  const KeyCode key = context_.keyboard.ReadKey();
  switch (key) {
    case keys::kEscape:
      barActive_ = false;
      return true;
    case keys::kEnter:
    case keys::kDown:
      // Cleared before the bar is tested, so Enter or Down on an inactive bar also makes a later
      // Alt-X compare the files again.
      saved_ = false;
      if (barActive_) OpenSelected();
      return true;
    case keys::kF10:
      barActive_ = true;
      return true;
    case keys::kLeft:
      if (barActive_) selected_ = selected_ == 1 ? kMenuBarItemCount : selected_ - 1;
      return true;
    case keys::kRight:
      if (barActive_) selected_ = selected_ == kMenuBarItemCount ? 1 : selected_ + 1;
      return true;
    default:
      break;
  }
  if (key == keys::kF1) {
    context_.help.Show(kMenuBarHelpTopic);
  } else if (key == FunctionKey(2)) {
    SaveWorkingCopyAsConfig();
    // Set only after the save has returned, so a save that throws leaves the flag as it was.
    saved_ = true;
  } else if (key == AltKey('X')) {
    return !ConfirmExit(context_, saved_);
  } else {
    for (int item = 1; item <= kMenuBarItemCount; ++item) {
      if (key == MenuBarItemNumber(item).altKey) {
        selected_ = item;
        barActive_ = true;
      }
    }
  }
  return true;
}

void MainLoop::OpenSelected() {
  if (selected_ == kAboutItem) {
    ShowAboutBox(context_);
  } else if (selected_ == kHelpItem) {
    context_.help.Show(kMenuBarHelpTopic);
  } else {
    RunModules();
  }
}

void MainLoop::RunModules() {
  for (;;) {
    // Items 2 to 6 map to runners 0 to 4; OpenSelected has already dealt with items 1 and 7, which
    // have no runner.
    const MenuExit exit = modules_.runners[static_cast<size_t>(selected_ - kSystemItem)](context_);
    if (exit != MenuExit::kLeft && exit != MenuExit::kRight) return;
    selected_ = ModuleNeighbour(selected_, exit);
    // The next runner starts without a return to Step, so the bar has to be redrawn here to show
    // the new item.
    Draw();
  }
}

}  // namespace kivo::editor
