// What every screen of the editor works with: the text screen, the keyboard, the clock, the
// window stack and the help viewer. The program's main builds one for the terminal; tests build
// one over a bare TextScreen with a ScriptedKeyboard and a FakeClock. Nothing of it is global.
#pragma once

#include <functional>

#include "editor/ui/window_stack.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace kivo::editor {

// Shows KIVO.DOC at a topic (a line number) and returns when the user leaves it.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual void Show(int topic) = 0;
};

struct EditorContext {
  TextScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
  WindowStack& windows;
  HelpViewer& help;
  // Sounds the bell (the terminal's); tests may count the calls.
  std::function<void()> beep = [] {};
  // The template editor's typing mode, kept from one use of the editor to the next: insert
  // (true, as the program starts) or overwrite.
  bool templateInsertMode = true;
};

}  // namespace kivo::editor
