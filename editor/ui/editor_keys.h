// Key codes the editor uses beyond those every program shares (platform/keyboard.h), as the
// PC BIOS reports them, and how the editor's fields tell keys apart.
//
// An extended key (F-keys, arrows, Ins, Del, ...) has no character. Enter, Tab, Esc, Backspace
// and Ctrl-Y arrive either with their BIOS scan code or as the bare control character a
// terminal or a script sends; both count as the key.
#pragma once

#include "platform/keyboard.h"

namespace kivo::editor {

inline constexpr KeyCode kKeyAltEquals = 0x8300;  // Alt and "=": the menu bar's first item
inline constexpr KeyCode kKeyCtrlY = 0x1519;      // clears a field, deletes a template line

// An extended key has no character, or 0xE0 with a scan code (the grey keys of an enhanced
// keyboard); a typed 0xE0 (code page 437 alpha) has no scan code and is a character.
constexpr bool IsExtendedKey(KeyCode key) {
  return KeyChar(key) == 0 || (KeyChar(key) == 0xE0 && (key >> 8) != 0);
}
constexpr bool IsEnterKey(KeyCode key) { return key == keys::kEnter || KeyChar(key) == '\r'; }
constexpr bool IsTabKey(KeyCode key) { return key == keys::kTab || KeyChar(key) == '\t'; }
constexpr bool IsEscapeKey(KeyCode key) { return key == keys::kEscape || KeyChar(key) == 0x1B; }
constexpr bool IsBackspaceKey(KeyCode key) {
  return key == keys::kBackspace || KeyChar(key) == 0x08;
}
constexpr bool IsCtrlYKey(KeyCode key) { return key == kKeyCtrlY || KeyChar(key) == 0x19; }
constexpr bool IsSpaceKey(KeyCode key) { return KeyChar(key) == ' '; }
// Enter or Tab: what leaves a field for the next one.
constexpr bool IsLeaveKey(KeyCode key) { return IsEnterKey(key) || IsTabKey(key); }

}  // namespace kivo::editor
