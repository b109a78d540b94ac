// How the template editor tells keys apart: an extended key (F-keys, arrows, Ins, Del, ...) has
// no character; the control keys arrive either with their BIOS scan code or as the bare
// control character a terminal sends. Other control characters (Ctrl-C among them) type
// nothing.
#pragma once

#include "editor/ui/editor_keys.h"
#include "platform/keyboard.h"

namespace kivo::editor {

constexpr bool IsExtendedKey(KeyCode key) {
  return KeyChar(key) == 0 || (KeyChar(key) == 0xE0 && (key >> 8) != 0);
}
constexpr bool IsEscapeKey(KeyCode key) { return key == keys::kEscape || key == 0x1B; }
constexpr bool IsEnterKey(KeyCode key) { return key == keys::kEnter || key == '\r'; }
constexpr bool IsBackspaceKey(KeyCode key) { return key == keys::kBackspace || key == 0x08; }
constexpr bool IsCtrlYKey(KeyCode key) { return key == kKeyCtrlY || key == 0x19; }

}  // namespace kivo::editor
