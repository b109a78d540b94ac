/*
 * Builds new strings from byte text, leaving the caller's bytes untouched. Letters are recognised
 * by their ASCII range and not through the locale, so results do not depend on the environment.
 */
#include "common/text_utils.h"

namespace kivo {

namespace {
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
}  // namespace

std::string ProperName(std::string_view text) {
  std::string out(text);
  bool wordStart = true;
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    if (!IsUpper(c) && !IsLower(c)) {
      wordStart = true;
    } else if (wordStart) {
      if (IsLower(c)) ch = static_cast<char>(c - 'a' + 'A');
      // Cleared even when the letter was already upper case, so in "JOHN" the J stays and O, H, N
      // are lowered.
      wordStart = false;
    } else if (IsUpper(c)) {
      ch = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string PadLeft(std::string_view text, char fill, size_t length) {
  // Returning here for longer texts also keeps the unsigned subtraction below from wrapping to a
  // huge count.
  if (text.size() >= length) return std::string(text.substr(0, length));
  return std::string(length - text.size(), fill) + std::string(text);
}

std::string PadRight(std::string_view text, char fill, size_t length) {
  if (text.size() >= length) return std::string(text.substr(0, length));
  return std::string(text) + std::string(length - text.size(), fill);
}

std::string TrimLeading(std::string_view text, char ch) {
  size_t start = text.find_first_not_of(ch);
  // npos means the text is empty or holds nothing but `ch`; substr(npos) would throw.
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string TrimTrailing(std::string_view text, char ch) {
  size_t last = text.find_last_not_of(ch);
  // `last` is an index, so the count is one more: "ab  " trimmed of blanks gives last = 1 and
  // keeps 2 characters.
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text, char ch) { return TrimTrailing(TrimLeading(text, ch), ch); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (IsLower(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

std::string IntToStr(int16_t number) { return std::to_string(number); }

}  // namespace kivo
