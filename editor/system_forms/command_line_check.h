// The check of an external program's command line as the external program form stores it.
//
// The text is split into the program and its parameters at its first blank, or else at its
// first "-", or else at its first "/" (the separator belongs to the parameters). A "/" that
// begins the text or follows a drive's ":" begins a path, not parameters, and splits nothing.
// - An empty program is accepted: the text is stored as it is (an empty command stays empty).
// - Otherwise the program is searched for with the engine's search (platform/program_search.h)
//   in the order name.BAT, name.COM, name.EXE, then the bare executable name; a program found
//   nowhere refuses the text.
// - A program without an extension is stored in upper case (a host path keeps its case) with
//   the extension found appended; one with an extension is stored as typed. A name ending in
//   "." counts as a name without an extension (the dot is dropped).
// - The parameters follow the program; when the split was at "-" or "/", a blank is put
//   between them, since the engine takes the program name up to the first blank.
// The stored command line is cut to 60 characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kivo::editor {

// The command line to store for `typed`, or nothing when its program is found nowhere.
std::optional<std::string> CheckCommandLine(std::string_view typed);

}  // namespace kivo::editor
