// What the tests of the editor's screens share: a keyboard that plays a script of keys and
// keeps a copy of the screen as it stood at each key read, a help viewer that notes the topics
// it is asked for and the screen as each call found it, and the characters of a row of cells.
// The test programs of the other editor folders compile screen_bench.cpp in (libraries.cmake).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/editor_context.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace kivo::test {

class ScreenRecordingKeyboard : public ScriptedKeyboard {
 public:
  explicit ScreenRecordingKeyboard(const TextScreen& screen,
                                   std::initializer_list<KeyCode> keys = {})
      : ScriptedKeyboard(keys), screen_(screen) {}

  // Adds keys to the script.
  ScreenRecordingKeyboard& Keys(std::initializer_list<KeyCode> keys);
  ScreenRecordingKeyboard& Keys(const std::vector<KeyCode>& keys);
  ScreenRecordingKeyboard& Type(std::string_view text);
  ScreenRecordingKeyboard& Repeat(KeyCode key, size_t times);

  // Keeps a copy of the screen, then plays the next key; past the end of the script it throws
  // ScriptExhausted, which fails the test.
  KeyCode ReadKey() override;

  // The screens as they were at each key read, in order.
  const std::vector<TextScreen>& screens() const { return screens_; }
  // The screen as it was when key `index` (from 0) was read; std::out_of_range past them.
  const TextScreen& ScreenAtKey(size_t index) const { return screens_.at(index); }
  const TextScreen& LastScreen() const { return screens_.back(); }
  size_t keysRead() const { return screens_.size(); }
  // Forgets the screens kept so far, before another run in the same test.
  void ClearScreens() { screens_.clear(); }

 private:
  const TextScreen& screen_;
  std::vector<TextScreen> screens_;
};

class RecordingHelp : public editor::HelpViewer {
 public:
  explicit RecordingHelp(const TextScreen& screen) : screen_(screen) {}
  void Show(int topic) override;

  std::vector<int> topics;
  std::vector<TextScreen> screens;  // the screen as each Show found it

 private:
  const TextScreen& screen_;
};

// The characters of `count` cells of a row from a column on.
std::string TextAt(const TextScreen& screen, int column, int row, int count);

}  // namespace kivo::test
