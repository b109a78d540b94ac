// Message area strings as KIVO.CFG keeps them: "H" and a three-digit Hudson board number
// ("H042"), or "J" and the path of a JAM base, 60 characters in all. An empty string and
// "H000" mean "not set". The letter is read in either case, as the engine reads it: a string
// that does not begin with "J" or "j" is Hudson.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kivo::editor {

enum class AreaType { kHudson, kJam };

inline constexpr size_t kAreaCapacity = 60;
inline constexpr int kHighestHudsonBoard = 200;

AreaType AreaTypeOf(std::string_view area);
// Whether the area is not set: empty, or "H000" in either case.
bool AreaNotSet(std::string_view area);
// "Hudson" or "JAM   ", as the area type switch shows it.
std::string_view AreaTypeName(AreaType type);

// The area after the area type switch was left showing `shown`: a changed type clears it to
// the bare letter ("H" or "J"); an unchanged one only makes its first letter the type's (an
// empty area stays empty).
std::string AreaAfterTypeSwitch(std::string_view area, AreaType shown);

// What the area field shows and edits: the JAM path, or the Hudson number with three digits
// ("000" when there is none); a Hudson text that is no number of up to three digits as it is.
std::string ShownAreaText(std::string_view area);

// The number of a Hudson field's text of up to three digits (an empty text is 0); nothing for
// any other text.
std::optional<int> HudsonNumberOf(std::string_view text);

// The stored area of a Hudson board number 0..999: "H" and three digits.
std::string HudsonArea(int board);
// The stored area of a JAM path: "J" and the path, cut to 60 characters in all.
std::string JamArea(std::string_view path);

}  // namespace kivo::editor
