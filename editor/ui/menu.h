// Pull-down menus and the number lists below them ("Msg  1".."Msg 10", "Program  1".."Program
// 10").
//
// A menu opens as a framed window with black items on light grey, the highlighted item on light
// green and the cursor hidden; while an item is highlighted its description stands on the
// status line. Up and Down move the highlight with wrap-around; Enter runs the item's action
// with the menu still open beneath it; F1 shows the menu's help topic. A pull-down is left with
// Esc, Left, Right or Alt-X; a number list only with Esc.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/ui/editor_context.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

struct MenuItem {
  std::string text;         // as shown, with its blanks
  std::string description;  // for the status line
};

struct MenuSpec {
  // The window's corners, the right column being the shadow's (FrameLeftOfShadow): the items
  // fill the frame's inside exactly.
  WindowRect frame;
  std::vector<MenuItem> items;
  int helpTopic = 0;
};

// How a pull-down was left. A module returns it to the shell: Left and Right open the
// neighbouring module, Alt-X and Esc go back to the menu bar.
enum class MenuExit { kEscape, kLeft, kRight, kAltX };

// Runs a pull-down. `highlighted` (0-based) is where the highlight starts and where it was left.
// `choose` is called with the highlighted index on Enter; the menu is drawn again afterwards.
MenuExit RunPullDown(EditorContext& context, const MenuSpec& spec, int& highlighted,
                     const std::function<void(int)>& choose);

// The list of ten numbers of a kind. `label` is "Msg" or "Program"; the window is (37,5)-(47,16)
// for messages and (37,5)-(51,16) for programs. `choose` gets the number 1..10 on Enter; the
// list returns on Esc. `status` is shown on the status line while the list waits.
struct NumberListSpec {
  std::string label;
  int helpTopic = 0;
  std::string status;
};
void RunNumberList(EditorContext& context, const NumberListSpec& spec, int& number,
                   const std::function<void(int)>& choose);

// The corners of a number list of `label` (the right column is the shadow's).
WindowRect NumberListFrame(const std::string& label);
// The text of entry `number` of a list, with a blank on each side: " Msg  1 ", " Msg 10 ",
// " Program  1 ".
std::string NumberListEntry(const std::string& label, int number);

}  // namespace kivo::editor
