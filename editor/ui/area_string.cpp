#include "editor/ui/area_string.h"

#include <algorithm>
#include <cstdio>

namespace kivo::editor {

namespace {

constexpr size_t kHudsonDigits = 3;

char TypeLetter(AreaType type) { return type == AreaType::kJam ? 'J' : 'H'; }

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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
  if (rest.size() <= kHudsonDigits && AllDigits(rest)) {
    return HudsonArea(rest.empty() ? 0 : std::stoi(std::string(rest))).substr(1);
  }
  return std::string(rest);
}

std::string HudsonArea(int board) {
  char text[16];
  std::snprintf(text, sizeof text, "H%03d", board);
  return text;
}

std::string JamArea(std::string_view path) {
  std::string area = "J" + std::string(path);
  if (area.size() > kAreaCapacity) area.resize(kAreaCapacity);
  return area;
}

}  // namespace kivo::editor
