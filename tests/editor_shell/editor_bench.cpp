#include "tests/editor_shell/editor_bench.h"

#include "tests/editor_shell/editor_files.h"

namespace kivo::test {

void RecordingKeyboard::Type(std::string_view text) {
  for (char c : text) keys_.push_back(CharKey(static_cast<uint8_t>(c)));
}

KeyCode RecordingKeyboard::ReadKey() {
  if (keys_.empty()) throw std::logic_error("the key script ran out: the screen waits for more");
  seen_.push_back(screen_);
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

EditorDirectory::EditorDirectory(bool areasSet) {
  WriteConfig(dir_.path(), areasSet);
  WriteFileBytes(dir_ / "KIVO.$$$", ConfigImage(areasSet));
}

std::string TextAt(const TextScreen& screen, int column, int row, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(screen.At(column + i, row).ch));
  return text;
}

}  // namespace kivo::test
