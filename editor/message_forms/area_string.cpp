/*
 * Takes area strings apart for editing and builds them again, with the first letter alone deciding
 * between JAM and Hudson.
 */
#include "editor/message_forms/area_string.h"

#include "editor/message_forms/field_editors.h"

namespace kivo::editor {

bool AreaNotSet(std::string_view area) { return area.empty() || area == "H000"; }

bool IsJamArea(std::string_view area) { return !area.empty() && area.front() == 'J'; }

std::string AreaAfterTypeSwitch(std::string_view area, bool jamShown) {
  const char letter = jamShown ? 'J' : 'H';
  // "H012" left showing JAM becomes "J", since a board number is no path.
  if (area.empty() || IsJamArea(area) != jamShown) return std::string(1, letter);
  std::string kept(area);
  kept.front() = letter;
  return kept;
}

std::string AreaFieldText(std::string_view area) {
  // The empty case is split off because substr(1) on an empty view throws.
  return area.empty() ? std::string() : std::string(area.substr(1));
}

// Board 7 gives "H007"; board 0 gives "H000", which AreaNotSet reports as not set.
std::string HudsonArea(long board) { return "H" + FormatNumber(board, 3, NumberStyle::kZeros); }

std::string JamArea(std::string_view path) {
  std::string area = "J" + std::string(path);
  if (area.size() > kAreaCapacity) area.resize(kAreaCapacity);
  return area;
}

}  // namespace kivo::editor
