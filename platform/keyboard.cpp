#include "platform/keyboard.h"

#include <array>
#include <cctype>

#include "platform/cp437.h"

namespace kivo {

namespace {

// BIOS scan codes of the letters A..Z, in alphabetical order.
constexpr std::array<uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct Sequence {
  std::string_view bytes;  // after the leading Esc
  KeyCode key;
};

// The escape sequences of the keys the programs use. Several terminals send different bytes
// for one key; all known spellings are listed.
constexpr Sequence kSequences[] = {
    {"OP", keys::kF1},
    {"OQ", 0x3C00},
    {"OR", 0x3D00},
    {"OS", 0x3E00},
    {"[11~", keys::kF1},
    {"[12~", 0x3C00},
    {"[13~", 0x3D00},
    {"[14~", 0x3E00},
    {"[[A", keys::kF1},
    {"[[B", 0x3C00},
    {"[[C", 0x3D00},
    {"[[D", 0x3E00},
    {"[[E", 0x3F00},
    {"[15~", 0x3F00},
    {"[17~", 0x4000},
    {"[18~", 0x4100},
    {"[19~", 0x4200},
    {"[20~", 0x4300},
    {"[21~", keys::kF10},
    {"[1;3Q", keys::kAltF2},
    {"[12;3~", keys::kAltF2},
    {"\x1bOQ", keys::kAltF2},
    {"\x1b[12~", keys::kAltF2},
    {"[A", keys::kUp},
    {"[B", keys::kDown},
    {"[C", keys::kRight},
    {"[D", keys::kLeft},
    {"OA", keys::kUp},
    {"OB", keys::kDown},
    {"OC", keys::kRight},
    {"OD", keys::kLeft},
    {"[H", keys::kHome},
    {"OH", keys::kHome},
    {"[1~", keys::kHome},
    {"[7~", keys::kHome},
    {"[F", keys::kEnd},
    {"OF", keys::kEnd},
    {"[4~", keys::kEnd},
    {"[8~", keys::kEnd},
    {"[2~", keys::kInsert},
    {"[3~", keys::kDelete},
    {"[5~", keys::kPageUp},
    {"[6~", keys::kPageDown},
    {"[1;5D", keys::kCtrlLeft},
    {"[1;5C", keys::kCtrlRight},
    {"[5D", keys::kCtrlLeft},
    {"[5C", keys::kCtrlRight},
    {"Od", keys::kCtrlLeft},
    {"Oc", keys::kCtrlRight},
};

// Whether a sequence after Esc is complete: a CSI sequence ends with a byte from '@' to '~',
// an SS3 sequence with the byte after the 'O'.
size_t CompleteLength(std::string_view rest) {
  if (rest.empty()) return 0;
  if (rest[0] == 'O') return rest.size() >= 2 ? 2 : 0;
  if (rest[0] != '[') return 1;
  size_t i = 1;
  if (i < rest.size() && rest[i] == '[') return rest.size() >= 3 ? 3 : 0;  // Linux console F1..F5
  for (; i < rest.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    if (c >= '@' && c <= '~') return i + 1;
  }
  return 0;
}

std::optional<KeyCode> TranslateEscape(std::string_view bytes, size_t& used) {
  std::string_view rest = bytes.substr(1);
  if (rest.empty()) {
    used = 1;
    return keys::kEscape;
  }
  // Esc Esc and a sequence: Alt with a key, as terminals that send Meta as Esc do it.
  const bool doubled = rest[0] == '\x1b';
  const std::string_view body = doubled ? rest.substr(1) : rest;
  if (body.empty()) {
    used = 0;
    return std::nullopt;
  }
  if (body[0] != '[' && body[0] != 'O') {
    if (doubled) {
      used = 2;
      return keys::kEscape;
    }
    used = 2;
    const unsigned char c = static_cast<unsigned char>(body[0]);
    if (std::isalpha(c)) return AltKey(static_cast<char>(c));
    return std::nullopt;  // Esc and a byte that means nothing here: skipped
  }
  const size_t length = CompleteLength(body);
  if (length == 0) {
    used = 0;
    return std::nullopt;
  }
  const std::string_view sequence = bytes.substr(1, (doubled ? 1 : 0) + length);
  used = 1 + sequence.size();
  for (const Sequence& s : kSequences) {
    if (s.bytes == sequence) return s.key;
  }
  return std::nullopt;
}

// One UTF-8 encoded character at the start of `bytes`: its code point and length, or a
// length of 0 when it is incomplete.
char32_t DecodeUtf8(std::string_view bytes, size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (need == 1 || bytes.size() < need) {
    length = need == 1 ? 1 : 0;
    return lead;
  }
  char32_t ch = lead & (0x7F >> need);
  for (size_t i = 1; i < need; ++i) ch = (ch << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  length = need;
  return ch;
}

}  // namespace

KeyCode FunctionKey(int n) {
  if (n < 1 || n > 10) return 0;
  return static_cast<KeyCode>(keys::kF1 + (n - 1) * 0x100);
}

KeyCode AltKey(char letter) {
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return 0;
  return static_cast<KeyCode>(kLetterScanCodes[upper - 'A'] << 8);
}

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) keys_.push_back(CharKey(static_cast<uint8_t>(c)));
}

KeyCode ScriptedKeyboard::ReadKey() {
  if (keys_.empty()) throw ScriptExhausted();
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<KeyCode> TranslateTerminalInput(std::string_view bytes, size_t& used) {
  used = 0;
  if (bytes.empty()) return std::nullopt;
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  switch (first) {
    case 0x1B:
      return TranslateEscape(bytes, used);
    case '\r':
    case '\n':
      used = 1;
      return keys::kEnter;
    case '\t':
      used = 1;
      return keys::kTab;
    case 0x7F:
    case 0x08:
      used = 1;
      return keys::kBackspace;
    default:
      break;
  }
  if (first < 0x80) {
    used = 1;
    return CharKey(first);
  }
  size_t length = 0;
  const char32_t ch = DecodeUtf8(bytes, length);
  if (length == 0) return std::nullopt;  // the rest of the character is still to come
  used = length;
  if (std::optional<uint8_t> code = Cp437FromUnicode(ch)) return CharKey(*code);
  return std::nullopt;  // a character the code page cannot show: skipped
}

}  // namespace kivo
