// The values of the Conditions/Actions dialog as they are typed and shown: group and language
// numbers with "ALL" / "N/C", the sex choice and the security-level action.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo::editor {

// A typed group or language entry: a number 0..255 is stored as it is; "ALL", an empty entry,
// an entry that does not start with a digit, or a number of 256 or more store 256 ("ALL" for a
// condition, "N/C" for the group action); a leading digit followed by anything else stores 0.
uint16_t ParseGroupEntry(std::string_view entry);

// How a group or language number is shown in its 3-character field: `allText` ("ALL" or "N/C")
// for 256 and above, else right-aligned with leading blanks.
std::string GroupFieldText(uint16_t value, std::string_view allText);
// The same value as it is edited (no leading blanks).
std::string GroupEntryText(uint16_t value, std::string_view allText);

// The security-level action in the order Space steps through it, with its stored letter.
struct SecLevelChoice {
  char letter;
  std::string_view label;
};
inline constexpr std::array<SecLevelChoice, 4> kSecLevelChoices{{
    {'X', "   NONE   "},
    {'C', "  Change  "},
    {'L', " Decrease "},
    {'R', " Increase "},
}};
// The index of a stored action letter; 0 (none) for an empty byte or an unknown letter.
int SecLevelChoiceIndex(char letter);

// The sex condition in the order Space steps through it.
inline constexpr std::array<char, 3> kSexLetters{'M', 'F', 'B'};
inline constexpr std::array<std::string_view, 3> kSexLabels{" Male ", "Female", " Both "};
// The index of a stored letter; "Both" for anything unknown.
int SexChoiceIndex(char letter);

}  // namespace kivo::editor
