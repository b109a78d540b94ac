// A sample installation for the message form tests: a temporary directory that is the current
// directory, with a template directory on drive T: (KIVO_DRIVES), the default areas set, and
// KIVO.$$$ written from a configuration the test chooses. Forms run on a bare TextScreen from
// a ScriptedKeyboard with a FakeClock; help and the template editor are recorded, and each
// help call keeps the screen as it stood, so a test can look at what a field showed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/kivo_config.h"
#include "editor/message_forms/message_form.h"
#include "editor/ui/editor_context.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/editor_ui/screen_bench.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {

struct TemplateCall {
  std::string dosPath;
  editor::TemplateSide side;
};

class FormHarness {
 public:
  // The template directory as stored in the configuration.
  static constexpr std::string_view kTemplateDir = "T:\\TEMPLATES\\";

  FormHarness();

  // The configuration of a new file with the default areas "H001" / "H002" and the template
  // directory set.
  KivoConfig BaseConfig() const;
  void WriteWorkingCopy(const KivoConfig& config) const;
  KivoConfig ReadWorkingCopy() const;

  // The template editor F5 opens: records the call and answers `templateAnswer` (when set)
  // or the path it was given.
  editor::TemplateEditorFunction TemplateEditor();
  // The form environment of a module opened with the template directory present.
  editor::FormEnvironment Environment();

  const std::filesystem::path& dir() const { return dir_.path(); }
  KeyScript keys() { return KeyScript(keyboard); }

  TempDir dir_;
  ScopedCwd cwd_;
  ScopedEnv drives_;
  TextScreen screen;
  ScriptedKeyboard keyboard{};
  FakeClock clock{LocalDateTime{2026, 12, 5, 10, 0, 0, 0, 6}};
  editor::WindowStack windows{screen};
  RecordingHelp help{screen};
  editor::EditorContext context{screen, keyboard, clock, windows, help};
  std::vector<TemplateCall> templateCalls;
  std::string templateAnswer;
};

// The offsets at which two configuration images differ (at most `limit` of them).
std::vector<size_t> DifferingOffsets(const KivoConfig& a, const KivoConfig& b, size_t limit = 16);

}  // namespace kivo::test
