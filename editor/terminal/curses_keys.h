// Key translation of the terminal: what ncurses reads (its terminfo decoding of the terminal's
// bytes) becomes the BIOS-style key codes of platform/keyboard.h. Every key the editor knows
// is made here and nowhere else.
//
// ncurses decodes the sequences the terminal's description names (keypad mode). Terminals and
// multiplexers also send sequences their description lacks (tmux sends "Esc [1~" for Home
// whatever TERM says; PuTTY sends "Esc [11~" for F1; Ctrl and an arrow, Alt-F2 as xterm's
// modified keys), so DefineExtraKeySequences teaches ncurses those as well.
//
// Alt and a key arrives as Esc followed by that key (xterm's metaSendsEscape, the Linux
// console, tmux, PuTTY): Esc and a letter is Alt and the letter, Esc and "=" is Alt-=, Esc and
// F2 is Alt-F2. A terminal that sends Alt as an eighth bit instead cannot be told from typed
// accented letters and is not supported. Keys a terminal cannot deliver: on the Linux console
// Alt and a function key switches the virtual console (Esc, F2 still gives Alt-F2); Ctrl-Left
// and Ctrl-Right need a terminal that sends modified cursor keys.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace kivo::editor {

// One answer of ncurses' wide-character read: a key code of ncurses (isKeyCode) or a
// character (a Unicode code point).
struct CursesInput {
  bool isKeyCode = false;
  uint32_t value = 0;
};

enum class InputKind {
  kKey,      // `key` holds the key
  kEscape,   // an Esc: Escape alone, or the prefix of an Alt key (AltKeyAfterEscape)
  kResize,   // the terminal changed its size
  kIgnored,  // nothing the editor uses (a character code page 437 lacks, an unknown key)
};

struct TranslatedInput {
  InputKind kind = InputKind::kIgnored;
  KeyCode key = 0;
};

// Translates one input. Characters: Enter (CR, LF), Tab, Backspace (BS and DEL), Ctrl and a
// letter (scan code and control character, so Ctrl-Y is 0x1519), printable ASCII, and any
// other character that code page 437 holds, as its code page 437 byte.
TranslatedInput TranslateCursesInput(CursesInput input);

// The Alt key that Esc followed by `next` stands for: Alt and a letter, Alt-=, Alt-F2; nullopt
// when the two are an Escape and then a key of their own.
std::optional<KeyCode> AltKeyAfterEscape(KeyCode next);

// Adds to the current ncurses screen's key decoding the sequences of the keys above that the
// terminal's description does not define (keypad mode must be on).
void DefineExtraKeySequences();

}  // namespace kivo::editor
