// The keyboard: keys as BIOS-style codes, read through one small interface so that a program
// can run on a terminal or, in tests, from a script of keys.
//
// A key code is what the PC BIOS answers: the high byte the scan code, the low byte the
// character (0 for an extended key such as F1 or an arrow). Programs compare with the
// constants below; a typed character has the character in the low byte (CharKey).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace kivo {

using KeyCode = uint16_t;

namespace keys {
inline constexpr KeyCode kEnter = 0x1C0D;
inline constexpr KeyCode kEscape = 0x011B;
inline constexpr KeyCode kBackspace = 0x0E08;
inline constexpr KeyCode kTab = 0x0F09;
inline constexpr KeyCode kF1 = 0x3B00;  // F1..F10 are 0x3B00..0x4400
inline constexpr KeyCode kF10 = 0x4400;
inline constexpr KeyCode kAltF2 = 0x6900;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kPageUp = 0x4900;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kPageDown = 0x5100;
inline constexpr KeyCode kInsert = 0x5200;
inline constexpr KeyCode kDelete = 0x5300;
inline constexpr KeyCode kCtrlLeft = 0x7300;
inline constexpr KeyCode kCtrlRight = 0x7400;
}  // namespace keys

// F1..F10 by number.
KeyCode FunctionKey(int n);
// Alt and a letter A..Z (either case), as the BIOS reports it (scan code, character 0).
KeyCode AltKey(char letter);
// A typed character (code page 437 byte) with no scan code of its own.
constexpr KeyCode CharKey(uint8_t c) { return c; }
// The character of a key, 0 for an extended key.
constexpr uint8_t KeyChar(KeyCode key) { return static_cast<uint8_t>(key & 0xFF); }

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key.
  virtual KeyCode ReadKey() = 0;
  // Whether a key is waiting.
  virtual bool KeyPressed() = 0;
  // The Caps Lock state, where the keyboard can tell (a terminal cannot: false).
  virtual bool CapsLock() { return false; }
};

// The script of a ScriptedKeyboard ran out while the program still waited for a key.
class ScriptExhausted : public std::logic_error {
 public:
  ScriptExhausted() : std::logic_error("the scripted keyboard ran out of keys") {}
};

// A keyboard that plays back a list of keys, for tests. Reading past the end of the script
// throws ScriptExhausted, which fails the test that runs it: a dialog under test can neither
// wait for ever nor be closed by a key nobody scripted. A test that wants Escape adds it.
class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard(std::initializer_list<KeyCode> keys) : keys_(keys) {}
  void Add(KeyCode key) { keys_.push_back(key); }
  // Adds each character of `text` as a typed key.
  void Type(std::string_view text);
  // The next key of the script; throws ScriptExhausted when none is left.
  KeyCode ReadKey() override;
  bool KeyPressed() override { return !keys_.empty(); }
  size_t remaining() const { return keys_.size(); }

 private:
  std::deque<KeyCode> keys_;
};

// Translates the bytes a terminal sends for one key into its key code: xterm, VT220, the Linux
// console and tmux sequences for the function, cursor and editing keys, Esc followed by a
// letter for Alt and the letter, control characters for Enter, Tab, Backspace and Escape.
// `used` is set to the number of bytes the key took. An incomplete or unknown escape sequence
// answers nullopt with `used` 0 for an incomplete one (wait for more bytes) and its length for
// an unknown one (skip it). A lone Esc byte is Escape.
std::optional<KeyCode> TranslateTerminalInput(std::string_view bytes, size_t& used);

}  // namespace kivo
