// Code page 437, the PC character set every text of the system is stored in, and its mapping
// to Unicode for the terminal.
//
// All 256 codes map to a printable character: the control codes 1-31 and 127 to the glyphs the
// PC text screen shows for them (smileys, card suits, arrows, ...), 0 to a blank, 128-255 to
// the accented letters, box-drawing characters and symbols of the code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// The Unicode character the PC screen shows for code `code`.
char32_t Cp437ToUnicode(uint8_t code);

// The code that shows `ch`, or nothing when code page 437 has no such character. A blank
// answers 32 (not 0).
std::optional<uint8_t> Cp437FromUnicode(char32_t ch);

// Appends the UTF-8 encoding of `ch` to `out`.
void AppendUtf8(std::string& out, char32_t ch);

// The UTF-8 text of code page 437 bytes.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace kivo
