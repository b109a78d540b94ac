// A bench for the editor's screens: a bare TextScreen, a keyboard that plays a script of keys
// (and fails the test when the script runs out, instead of waiting), a fake clock, a help
// viewer that notes its topics; and a working directory with KIVO.CFG and KIVO.$$$.
#pragma once

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "editor/ui/editor_context.h"
#include "editor/ui/window_stack.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {

// Plays its keys; ReadKey past the end throws, so a screen that would wait for ever fails its
// test. Keeps a copy of the screen as it stood at each read.
class RecordingKeyboard : public Keyboard {
 public:
  explicit RecordingKeyboard(const TextScreen& screen) : screen_(screen) {}

  void Add(std::initializer_list<KeyCode> keys) { keys_.insert(keys_.end(), keys); }
  void Add(const std::vector<KeyCode>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  void Type(std::string_view text);

  KeyCode ReadKey() override;
  bool KeyPressed() override { return !keys_.empty(); }
  size_t remaining() const { return keys_.size(); }

  // The screen before each key was read, in order.
  const std::vector<TextScreen>& seen() const { return seen_; }

 private:
  const TextScreen& screen_;
  std::deque<KeyCode> keys_;
  std::vector<TextScreen> seen_;
};

class RecordingHelp : public editor::HelpViewer {
 public:
  void Show(int topic) override { topics.push_back(topic); }
  std::vector<int> topics;
};

struct EditorBench {
  TextScreen screen;
  editor::WindowStack windows{screen};
  RecordingKeyboard keyboard{screen};
  FakeClock clock{LocalDateTime{}};
  RecordingHelp help;
  editor::EditorContext context{screen, keyboard, clock, windows, help};
};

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

// The text of a row of the screen from a column, `count` cells.
std::string TextAt(const TextScreen& screen, int column, int row, int count);

}  // namespace kivo::test
