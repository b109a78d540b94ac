// What the tests of the editor's screens share: a fluent script of keys, a keyboard that plays
// a script of keys and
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
#include "editor/ui/editor_keys.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace kivo::test {

// Keys a sysop presses, built fluently: KeyScript().Enter().Type("MAINT -P").Enter().Esc().
// Made on a keyboard, each key goes into the keyboard's script at once; made alone, the keys
// are collected (codes()) for a keyboard to take later.
class KeyScript {
 public:
  KeyScript() = default;
  explicit KeyScript(ScriptedKeyboard& keyboard) : keyboard_(&keyboard) {}

  KeyScript& Key(KeyCode key, int times = 1);
  KeyScript& Type(std::string_view text);
  KeyScript& Enter(int times = 1) { return Key(keys::kEnter, times); }
  KeyScript& Esc(int times = 1) { return Key(keys::kEscape, times); }
  KeyScript& Tab() { return Key(keys::kTab); }
  KeyScript& Space() { return Key(CharKey(' ')); }
  KeyScript& Up(int times = 1) { return Key(keys::kUp, times); }
  KeyScript& Down(int times = 1) { return Key(keys::kDown, times); }
  KeyScript& Left() { return Key(keys::kLeft); }
  KeyScript& Right() { return Key(keys::kRight); }
  KeyScript& F(int n) { return Key(FunctionKey(n)); }
  KeyScript& ClearField() { return Key(editor::kKeyCtrlY); }

  // The keys collected (none when the script was made on a keyboard).
  const std::vector<KeyCode>& codes() const { return codes_; }

 private:
  ScriptedKeyboard* keyboard_ = nullptr;
  std::vector<KeyCode> codes_;
};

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
