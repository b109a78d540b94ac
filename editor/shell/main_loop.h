// The main loop of the editor: the menu bar and its keys.
//
// State: the selected menu-bar item (1..7, at first 1), whether the bar is active (at first
// not), the saved flag (set by F2, cleared whenever Enter or Down is pressed on the bar).
// Each pass draws the menu bar and the status line and handles one key:
//
//   Esc                 bar inactive
//   Enter, Down         saved flag cleared; with the bar active, the selected item opens
//   F10                 bar active
//   Alt-= S N M E R H   that item selected, bar active (nothing opens yet)
//   Left, Right         with the bar active, the previous or next item (1..7 wrapping)
//   F1                  help at the menu bar's topic
//   F2                  KIVO.$$$ saved as KIVO.CFG; saved flag set
//   Alt-X               the exit sequence (exit_sequence.h)
//
// Opening an item: 1 shows the about box, 7 the help viewer at the menu bar's topic, 2..6 run
// their module. A module left with Left or Right opens its neighbour at once; the neighbours
// cycle over items 2..6 only (Left from System opens Reports, Right from Reports opens System).
// A module left with Esc or Alt-X returns to the bar.
#pragma once

#include "editor/shell/shell_modules.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

class MainLoop {
 public:
  MainLoop(EditorContext& context, ShellModules modules)
      : context_(context), modules_(std::move(modules)) {}

  // Runs passes until the exit sequence lets the editor end.
  void Run();
  // One pass: draws, reads and handles one key. Answers false when the editor is to end.
  bool Step();

  int selected() const { return selected_; }
  bool barActive() const { return barActive_; }
  bool saved() const { return saved_; }

 private:
  void Draw();
  void OpenSelected();
  void RunModules();

  EditorContext& context_;
  ShellModules modules_;
  int selected_ = 1;
  bool barActive_ = false;
  bool saved_ = false;
};

}  // namespace kivo::editor
