/*
 * Turns terminal input into a queue of editor keys. ReadKey and KeyPressed pull inputs through
 * NextInput and hand them to Take, which may queue a key or nothing, so both loop until the queue
 * holds a key or, when polling, the input runs out.
 */
#include "editor/terminal/curses_keyboard.h"

namespace kivo::editor {

KeyCode CursesKeyboard::ReadKey() {
  while (keys_.empty()) {
    if (std::optional<CursesInput> input = NextInput(true)) Take(*input);
  }
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

bool CursesKeyboard::KeyPressed() {
  while (keys_.empty()) {
    std::optional<CursesInput> input = NextInput(false);
    if (!input) break;
    Take(*input);
  }
  return !keys_.empty();
}

std::optional<CursesInput> CursesKeyboard::NextInput(bool wait) {
  if (!readAhead_.empty()) {
    const CursesInput input = readAhead_.front();
    readAhead_.pop_front();
    return input;
  }
  if (wait) terminal_.Present(screen_);
  return terminal_.Read(wait);
}

void CursesKeyboard::Take(CursesInput input) {
  const TranslatedInput translated = TranslateCursesInput(input);
  if (translated.kind == InputKind::kResize) {
    terminal_.Resized();
    return;
  }
  if (terminal_.tooSmall() || translated.kind == InputKind::kIgnored) return;
  if (translated.kind == InputKind::kKey) {
    keys_.push_back(translated.key);
    return;
  }
  // An Esc: only a key that has already arrived with it makes it an Alt key.
  std::optional<CursesInput> next = NextInput(false);
  if (next) {
    const TranslatedInput following = TranslateCursesInput(*next);
    if (following.kind == InputKind::kKey) {
      if (std::optional<KeyCode> alt = AltKeyAfterEscape(following.key)) {
        keys_.push_back(*alt);
        return;
      }
    }
    // Put back at the front to keep the order: Esc then Up gives Escape now and Up from a later
    // Take. A second Esc put back this way can still pair with a letter behind it.
    readAhead_.push_front(*next);
  }
  keys_.push_back(keys::kEscape);
}

}  // namespace kivo::editor
