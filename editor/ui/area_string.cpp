/*
 * Reads and builds message area strings by their first letter, with no state of its own. Reading
 * is lenient: an old Hudson text that is no number is passed through as it stands. Building gives
 * a capital letter, and a board number gets leading zeros.
 */
#include "editor/ui/area_string.h"

#include <cstdio>

namespace kivo::editor {

namespace {

constexpr size_t kHudsonDigits = 3;

char TypeLetter(AreaType type) { return type == AreaType::kJam ? 'J' : 'H'; }

}  // namespace

AreaType AreaTypeOf(std::string_view area) {
  return !area.empty() && (area[0] == 'J' || area[0] == 'j') ? AreaType::kJam : AreaType::kHudson;
}

bool AreaNotSet(std::string_view area) {
  return area.empty() || ((area[0] == 'H' || area[0] == 'h') && area.substr(1) == "000");
}

std::string_view AreaTypeName(AreaType type) {
  return type == AreaType::kJam ? "JAM   " : "Hudson";
}

std::string AreaAfterTypeSwitch(std::string_view area, AreaType shown) {
  if (AreaTypeOf(area) != shown) return std::string(1, TypeLetter(shown));
  std::string kept(area);
  if (!kept.empty()) kept[0] = TypeLetter(shown);
  return kept;
}

std::string ShownAreaText(std::string_view area) {
  const std::string_view rest = area.empty() ? area : area.substr(1);
  if (AreaTypeOf(area) == AreaType::kJam) return std::string(rest);
  const std::optional<int> number = HudsonNumberOf(rest);
  // "H42" is shown as "042" and an empty string as "000", but "H1234" as "1234".
  return number ? HudsonArea(*number).substr(1) : std::string(rest);
}

std::optional<int> HudsonNumberOf(std::string_view text) {
  // The three-character limit also keeps the number at 999 or less, so the sum cannot overflow.
  if (text.size() > kHudsonDigits) return std::nullopt;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string HudsonArea(int board) {
  char text[16];
  std::snprintf(text, sizeof text, "H%03d", board);
  return text;
}

std::string JamArea(std::string_view path) {
  std::string area = "J" + std::string(path);
  // The letter counts towards the 60, so a path of 60 characters loses its last one.
  if (area.size() > kAreaCapacity) area.resize(kAreaCapacity);
  return area;
}

}  // namespace kivo::editor
