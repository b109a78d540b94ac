#include "editor/terminal/curses_keys.h"

#include <ncursesw/curses.h>

#include "editor/ui/editor_keys.h"
#include "platform/cp437.h"

namespace kivo::editor {

namespace {

// Codes of our own for keys ncurses has no name for; above every code ncurses hands out.
constexpr int kCodeCtrlLeft = 0x3001;
constexpr int kCodeCtrlRight = 0x3002;
constexpr int kCodeAltF2 = 0x3003;

constexpr KeyCode kF11 = 0x8500;
constexpr KeyCode kF12 = 0x8600;
constexpr KeyCode kShiftTab = 0x0F00;

// xterm numbers its modified function keys on from F12: Shift 13-24, Ctrl 25-36, Alt 49-60.
constexpr int kXtermAltF2 = 50;

std::optional<KeyCode> FromKeyCode(uint32_t code) {
  if (code >= static_cast<uint32_t>(KEY_F(1)) && code <= static_cast<uint32_t>(KEY_F(10))) {
    return FunctionKey(static_cast<int>(code - static_cast<uint32_t>(KEY_F0)));
  }
  switch (code) {
    case KEY_F(11):
      return kF11;
    case KEY_F(12):
      return kF12;
    case KEY_F(kXtermAltF2):
    case kCodeAltF2:
      return keys::kAltF2;
    case KEY_UP:
      return keys::kUp;
    case KEY_DOWN:
      return keys::kDown;
    case KEY_LEFT:
      return keys::kLeft;
    case KEY_RIGHT:
      return keys::kRight;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return keys::kHome;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return keys::kEnd;
    case KEY_PPAGE:
    case KEY_A3:
      return keys::kPageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return keys::kPageDown;
    case KEY_IC:
      return keys::kInsert;
    case KEY_DC:
      return keys::kDelete;
    case KEY_BACKSPACE:
      return keys::kBackspace;
    case KEY_ENTER:
      return keys::kEnter;
    case KEY_BTAB:
      return kShiftTab;
    case kCodeCtrlLeft:
      return keys::kCtrlLeft;
    case kCodeCtrlRight:
      return keys::kCtrlRight;
    default:
      return std::nullopt;
  }
}

std::optional<KeyCode> FromCharacter(uint32_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
      return keys::kEnter;
    case '\t':
      return keys::kTab;
    case 0x08:
    case 0x7F:
      return keys::kBackspace;
    default:
      break;
  }
  if (ch >= 1 && ch <= 26) {
    // Ctrl and a letter: the letter's scan code with the control character.
    return static_cast<KeyCode>(AltKey(static_cast<char>('A' + ch - 1)) | ch);
  }
  if (ch >= 0x20 && ch < 0x7F) return CharKey(static_cast<uint8_t>(ch));
  if (ch < 0x80) return std::nullopt;  // the other control characters
  // Code page 437 also has glyphs for the control codes; a character that only they show is
  // not taken, so that it can never be read as a control key.
  const std::optional<uint8_t> code = Cp437FromUnicode(static_cast<char32_t>(ch));
  if (code && *code >= 0x80) return CharKey(*code);
  return std::nullopt;
}

struct ExtraSequence {
  const char* bytes;
  int code;
  // Keys ncurses has no name for take their sequence even where the terminal's description
  // gives it one of its extended names; the others only fill gaps.
  bool always;
};

constexpr ExtraSequence kExtraSequences[] = {
    {"\033OP", KEY_F(1), false},         {"\033OQ", KEY_F(2), false},
    {"\033OR", KEY_F(3), false},         {"\033OS", KEY_F(4), false},
    {"\033[11~", KEY_F(1), false},       {"\033[12~", KEY_F(2), false},
    {"\033[13~", KEY_F(3), false},       {"\033[14~", KEY_F(4), false},
    {"\033[[A", KEY_F(1), false},        {"\033[[B", KEY_F(2), false},
    {"\033[[C", KEY_F(3), false},        {"\033[[D", KEY_F(4), false},
    {"\033[[E", KEY_F(5), false},        {"\033[15~", KEY_F(5), false},
    {"\033[17~", KEY_F(6), false},       {"\033[18~", KEY_F(7), false},
    {"\033[19~", KEY_F(8), false},       {"\033[20~", KEY_F(9), false},
    {"\033[21~", KEY_F(10), false},      {"\033[23~", KEY_F(11), false},
    {"\033[24~", KEY_F(12), false},      {"\033[A", KEY_UP, false},
    {"\033[B", KEY_DOWN, false},         {"\033[C", KEY_RIGHT, false},
    {"\033[D", KEY_LEFT, false},         {"\033OA", KEY_UP, false},
    {"\033OB", KEY_DOWN, false},         {"\033OC", KEY_RIGHT, false},
    {"\033OD", KEY_LEFT, false},         {"\033[1~", KEY_HOME, false},
    {"\033[7~", KEY_HOME, false},        {"\033[H", KEY_HOME, false},
    {"\033OH", KEY_HOME, false},         {"\033[4~", KEY_END, false},
    {"\033[8~", KEY_END, false},         {"\033[F", KEY_END, false},
    {"\033OF", KEY_END, false},          {"\033[2~", KEY_IC, false},
    {"\033[3~", KEY_DC, false},          {"\033[5~", KEY_PPAGE, false},
    {"\033[6~", KEY_NPAGE, false},       {"\033[1;5D", kCodeCtrlLeft, true},
    {"\033[5D", kCodeCtrlLeft, true},    {"\033Od", kCodeCtrlLeft, true},
    {"\033[1;5C", kCodeCtrlRight, true}, {"\033[5C", kCodeCtrlRight, true},
    {"\033Oc", kCodeCtrlRight, true},    {"\033[1;3Q", kCodeAltF2, true},
    {"\033[12;3~", kCodeAltF2, true},
};

}  // namespace

TranslatedInput TranslateCursesInput(CursesInput input) {
  if (input.isKeyCode) {
    if (input.value == static_cast<uint32_t>(KEY_RESIZE)) return {InputKind::kResize, 0};
    if (std::optional<KeyCode> key = FromKeyCode(input.value)) return {InputKind::kKey, *key};
    return {};
  }
  if (input.value == 0x1B) return {InputKind::kEscape, keys::kEscape};
  if (std::optional<KeyCode> key = FromCharacter(input.value)) return {InputKind::kKey, *key};
  return {};
}

std::optional<KeyCode> AltKeyAfterEscape(KeyCode next) {
  if (next == FunctionKey(2)) return keys::kAltF2;
  if (next == CharKey('=')) return kKeyAltEquals;
  const uint8_t c = KeyChar(next);
  if (next == CharKey(c) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
    return AltKey(static_cast<char>(c));
  }
  return std::nullopt;
}

void DefineExtraKeySequences() {
  for (const ExtraSequence& extra : kExtraSequences) {
    if (extra.always || key_defined(extra.bytes) == 0) define_key(extra.bytes, extra.code);
  }
}

}  // namespace kivo::editor
