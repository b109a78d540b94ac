// Small text routines on code page 437 byte strings: name capitalisation, filling to a
// length, trimming a character, upper-casing and the decimal text of a 16-bit number.
//
// Only the ASCII letters A-Z and a-z count as letters; every other byte passes through
// unchanged, so names with national characters keep them as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

// Capitalises each word: any byte that is not an ASCII letter (codes 0-64, 91-96, 123-255,
// digits and the apostrophe included) separates words and stays as it is; the first letter
// after a separator becomes upper case, every later letter of the word lower case.
// "JOHN O'BRIEN" gives "John O'Brien", "R2D2UNIT" gives "R2D2Unit".
std::string ProperName(std::string_view text);

// `text` filled from the left with `fill` to `length` characters; a longer text gives its
// first `length` characters.
std::string PadLeft(std::string_view text, char fill, size_t length);
// `text` filled on the right with `fill` to `length` characters; a longer text gives its
// first `length` characters.
std::string PadRight(std::string_view text, char fill, size_t length);

// `text` without its leading, trailing, or leading and trailing runs of `ch`.
std::string TrimLeading(std::string_view text, char ch);
std::string TrimTrailing(std::string_view text, char ch);
std::string Trim(std::string_view text, char ch);

// The letters a-z upper-cased; every other byte unchanged.
std::string UpperCase(std::string_view text);

// The signed decimal text of a 16-bit number ("-32768" .. "32767").
std::string IntToStr(int16_t number);

}  // namespace kivo
