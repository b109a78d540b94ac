// A bench for the editor's screens: a bare TextScreen, a keyboard that plays a script of keys
// (and fails the test when the script runs out, instead of waiting), a fake clock, a help
// viewer that notes its topics; and a working directory with KIVO.CFG and KIVO.$$$.
#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/main_loop.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/window_stack.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/editor_ui/screen_bench.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {

struct EditorBench {
  TextScreen screen;
  editor::WindowStack windows{screen};
  ScreenRecordingKeyboard keyboard{screen};
  FakeClock clock{LocalDateTime{}};
  RecordingHelp help{screen};
  editor::EditorContext context{screen, keyboard, clock, windows, help};
};

// Runs passes of the main loop until the script is used up or the editor is to end; answers
// whether it ended.
bool RunScript(editor::MainLoop& loop, const ScriptedKeyboard& keyboard);

// A temporary directory that is the current one for the object's lifetime, holding KIVO.CFG
// and a working copy of the same bytes.
class EditorDirectory {
 public:
  explicit EditorDirectory(bool areasSet);
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  ScopedCwd cwd_{dir_.path()};
};

}  // namespace kivo::test
