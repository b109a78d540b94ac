// EXCLUDE.CTL: the users who are never sent user messages, one name per line, in the current
// directory. A name matches regardless of case and of trailing blanks; leading blanks count,
// and the match is on the whole line. There is no comment syntax, and a blank line matches
// nobody.
//
// Lines may end in carriage return and line feed, a bare line feed or a bare carriage return
// (the list may be written on DOS or on Linux); an end-of-file mark (byte 26) ends the list.
// Of a longer line only its first 255 characters count.
#pragma once

#include <string_view>

namespace kivo {

struct RunContext;

inline constexpr std::string_view kExcludeFileName = "EXCLUDE.CTL";

enum class ExclusionAnswer {
  kListed,     // the name is on the list
  kNotListed,  // the list exists and does not hold the name
  kNoList,     // the list cannot be opened
};

// Looks `userName` up in the exclusion list `dosPath`.
ExclusionAnswer FindInExclusionList(std::string_view userName,
                                    std::string_view dosPath = kExcludeFileName);

// The exclusion test of a session: Action "Working......", userExcluded of the run's state
// record set from the list; a missing list shows "EXCLUDE.CTL not Found!!!" and excludes nobody.
void RunExclusionTest(RunContext& ctx);

}  // namespace kivo
