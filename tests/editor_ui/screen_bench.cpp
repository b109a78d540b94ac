/*
 * Feeds scripted keys to editor screens and keeps a copy of the screen at each key read or help
 * call, for tests to check afterwards.
 */
#include "tests/editor_ui/screen_bench.h"

namespace kivo::test {

KeyScript& KeyScript::Key(KeyCode key, int times) {
  for (int i = 0; i < times; ++i) {
    if (keyboard_ != nullptr) {
      keyboard_->Add(key);
    } else {
      codes_.push_back(key);
    }
  }
  return *this;
}

KeyScript& KeyScript::Type(std::string_view text) {
  // The cast keeps bytes above 127 positive where char is signed: '\xB3' goes in as 179, not -77.
  for (const char c : text) Key(CharKey(static_cast<uint8_t>(c)));
  return *this;
}

ScreenRecordingKeyboard& ScreenRecordingKeyboard::Keys(std::initializer_list<KeyCode> keys) {
  for (const KeyCode key : keys) Add(key);
  return *this;
}

ScreenRecordingKeyboard& ScreenRecordingKeyboard::Keys(const std::vector<KeyCode>& keys) {
  for (const KeyCode key : keys) Add(key);
  return *this;
}

ScreenRecordingKeyboard& ScreenRecordingKeyboard::Type(std::string_view text) {
  ScriptedKeyboard::Type(text);
  return *this;
}

ScreenRecordingKeyboard& ScreenRecordingKeyboard::Repeat(KeyCode key, size_t times) {
  for (size_t i = 0; i < times; ++i) Add(key);
  return *this;
}

KeyCode ScreenRecordingKeyboard::ReadKey() {
  // Copied before the base call, which throws once the script runs out, so that failing read also
  // leaves a screen and counts in keysRead().
  screens_.push_back(screen_);
  return ScriptedKeyboard::ReadKey();
}

void RecordingHelp::Show(int topic) {
  topics.push_back(topic);
  screens.push_back(screen_);
}

std::string TextAt(const TextScreen& screen, int column, int row, int count) {
  std::string text;
  // Column 5 with count 3 reads columns 5, 6 and 7; a count of zero or less gives an empty string.
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(screen.At(column + i, row).ch));
  return text;
}

}  // namespace kivo::test
