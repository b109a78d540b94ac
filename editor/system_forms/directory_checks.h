// The directory checks of the System setup form, made on the disk through the path resolver
// (so the editor accepts exactly what the engine will find), with their warnings.
#pragma once

#include <string>
#include <string_view>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

inline constexpr std::string_view kDefaultLogFile = "KIVO*N.LOG";

// The template directory check. `typed` is the value as typed, without separators at its end.
// A relative value (no drive, not a host path; a leading "\" dropped) is made absolute against
// the current directory (CurrentDirectoryName), cut to 60 characters. Then:
// - a drive that KIVO_DRIVES does not map: "Drive does NOT exist!!!" for 4 seconds;
// - a directory that does not exist: "Directory Does NOT Exist!!!" for 3 seconds, then the
//   question "Create Directory Yes/No?": Y creates every missing level (each tried up to four
//   times) and shows "   Directory Created...." for 4 seconds, or "Cannot create directory!"
//   and asks again; N shows that KIVO requires the directory for 4 seconds; Esc closes the
//   question; any other key is ignored.
// Answers the directory to store (without a "\" at its end), whether or not it exists.
std::string CheckTemplateDirectory(EditorContext& context, std::string_view typed);

// The log directory check: the directory of `logFile` with every "*N" read as node 1 ("*n" of
// a host path too). When the file names a directory that does not exist, "Directory Does NOT
// Exist!!!" is shown for 4 seconds and the answer is kDefaultLogFile; otherwise (also for a
// name without a directory) it is `logFile` itself.
std::string CheckLogDirectory(EditorContext& context, std::string_view logFile);

}  // namespace kivo::editor
