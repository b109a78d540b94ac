// What a template editor test runs in: a temporary directory that is the current directory and
// drive C: (templates in C:\TPL), a bare text screen, a keyboard that plays a script and keeps
// the screen as it was at every key it hands out, and a count of beeps.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/template_editor/template_editor.h"
#include "editor/ui/editor_context.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/support/temp_dir.h"

namespace kivo::editor::test {

// Plays its keys in order; each ReadKey first keeps a copy of the screen. Running out of keys
// throws ScriptExhausted, so a script that does not leave the screen fails the test instead of
// hanging it.
class RecordingKeyboard : public Keyboard {
 public:
  explicit RecordingKeyboard(const TextScreen& screen) : screen_(screen) {}

  RecordingKeyboard& Keys(std::initializer_list<KeyCode> keys);
  RecordingKeyboard& Type(std::string_view text);
  RecordingKeyboard& Repeat(KeyCode key, size_t times);

  KeyCode ReadKey() override;
  bool KeyPressed() override { return !keys_.empty(); }
  size_t remaining() const { return keys_.size(); }

  // The screen as it was when key `index` (0-based) was read.
  const TextScreen& ScreenAtKey(size_t index) const { return seen_.at(index); }
  const TextScreen& LastScreen() const { return seen_.back(); }
  size_t keysRead() const { return seen_.size(); }

 private:
  const TextScreen& screen_;
  std::deque<KeyCode> keys_;
  std::vector<TextScreen> seen_;
};

class NoHelp : public HelpViewer {
 public:
  void Show(int) override {}
};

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
  RecordingKeyboard keyboard{screen};
  int beeps = 0;

 private:
  kivo::test::TempDir dir_;
  kivo::test::ScopedCwd cwd_;
  kivo::test::ScopedEnv drives_;
  FakeClock clock_;
  WindowStack windows_{screen};
  NoHelp help_;

 public:
  EditorContext context{screen, keyboard, clock_, windows_, help_, [this] { ++beeps; }};
};

// Row `row` of a screen as text, trailing blanks removed.
std::string RowText(const TextScreen& screen, int row);

}  // namespace kivo::editor::test
