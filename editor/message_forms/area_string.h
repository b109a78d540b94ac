// Message area strings as the forms edit them: "H" and a three-digit Hudson board number, or
// "J" and the path of a JAM base, 60 characters in all. "H000" and an empty string mean "not
// set"; a form then shows the default area of its side.
#pragma once

#include <string>
#include <string_view>

namespace kivo::editor {

inline constexpr size_t kAreaCapacity = 60;
inline constexpr int kHighestHudsonArea = 200;

// Whether the area is not set ("H000" or empty).
bool AreaNotSet(std::string_view area);

// Whether the form shows the area as a JAM base (it starts with "J"); anything else is Hudson.
bool IsJamArea(std::string_view area);

// The area string after the area type switch was left showing JAM (`jamShown`) or Hudson: a
// changed type clears the area to just "J" or "H"; otherwise only the first letter is made to
// match (an empty area becomes the bare letter).
std::string AreaAfterTypeSwitch(std::string_view area, bool jamShown);

// What the area field shows and edits: the area string without its first letter.
std::string AreaFieldText(std::string_view area);

// The stored area of a Hudson board number 0..200: "H" and three digits.
std::string HudsonArea(long board);

// The stored area of a typed JAM path: "J" and the path, cut to 60 characters in all.
std::string JamArea(std::string_view path);

}  // namespace kivo::editor
