// What a template editor test runs in: a temporary directory that is the current directory and
// drive C: (templates in C:\TPL), a bare text screen, a keyboard that plays a script and keeps
// the screen as it was at every key it hands out, and a count of beeps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/template_editor/template_editor.h"
#include "editor/ui/editor_context.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/editor_ui/screen_bench.h"
#include "tests/support/temp_dir.h"

namespace kivo::editor::test {

using kivo::test::RecordingHelp;
using kivo::test::ScreenRecordingKeyboard;

class EditorHarness {
 public:
  EditorHarness();

  // C:\TPL\<name> as a host path.
  std::filesystem::path Template(const std::string& name) const;
  void WriteTemplate(const std::string& name, const std::string& bytes) const;
  std::string ReadTemplate(const std::string& name) const;

  // Runs the editor on C:\TPL\<name> with the keys queued so far; every key must be used.
  std::string Edit(const std::string& name, TemplateSide side = TemplateSide::kUser);

  const std::filesystem::path& root() const { return dir_.path(); }

  TextScreen screen;
  ScreenRecordingKeyboard keyboard{screen};
  int beeps = 0;

 private:
  kivo::test::TempDir dir_;
  kivo::test::ScopedCwd cwd_;
  kivo::test::ScopedEnv drives_;
  FakeClock clock_;
  WindowStack windows_{screen};
  RecordingHelp help_{screen};

 public:
  EditorContext context{screen, keyboard, clock_, windows_, help_, [this] { ++beeps; }};
};

// Row `row` of a screen as text, trailing blanks removed.
std::string RowText(const TextScreen& screen, int row);

}  // namespace kivo::editor::test
