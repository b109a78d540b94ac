// Paths as the System setup form handles them, so that the editor accepts exactly what the
// engine's path resolver finds.
//
// A path is absolute when it starts with a drive ("C:") or with "/" (a host path); anything
// else is relative to the current directory. Drive and relative paths are DOS names and are
// written in upper case; a host path keeps the case it was given (files are found without
// regard to case either way).
#pragma once

#include <string>
#include <string_view>

namespace kivo::editor {

// Whether `path` starts with a drive letter and ":".
bool StartsWithDrive(std::string_view path);
// Whether `path` is absolute: it starts with a drive or with "/".
bool IsAbsolutePath(std::string_view path);
// `path` in upper case, unless it is a host path (starts with "/"), which is kept as it is.
std::string UpperCasePath(std::string_view path);
// Whether `path` names a drive that KIVO_DRIVES does not map.
bool NamesUnmappedDrive(std::string_view path);

// The current directory as the system names it: in drive form when it lies under a directory
// that KIVO_DRIVES maps ("C:\RA", or "C:" for the drive's root; the most specific mapping
// counts when several contain it), upper-cased; otherwise the host path as it is.
std::string CurrentDirectoryName();

// `name` (relative) inside `directory` (a name in drive form or a host path as
// CurrentDirectoryName gives it): joined with "\" in drive form and with "/" for a host path.
std::string JoinDirectory(std::string_view directory, std::string_view name);

// `path` without the separators ("\" or "/") at its end; the host's root "/" stays as it is.
std::string WithoutTrailingSeparators(std::string_view path);

}  // namespace kivo::editor
