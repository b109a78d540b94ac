// The search for a program file: where a program name is looked for, in which order its
// extensions are tried, and how PATH is read. The engine's runner and the editor's check of a
// command line both use it, so a command the editor accepts is one the engine finds.
//
// A program name may carry a directory and an extension (the extension is what follows the
// last "." of the part after the last "\" or "/"). Where it is looked for:
// - no directory: the current directory, then every directory of PATH in order;
// - a drive alone ("C:MAINT"): that drive's root directory, then PATH;
// - any other directory: only that directory.
// In each directory a name with an extension is tried as given; a name without one is tried
// with each of the caller's extensions in the caller's order, and last as the bare name, which
// counts only when it is an executable file (a Linux program or script). Only regular files
// count (a directory named like a program is passed over), and names match without regard to
// case (the path resolver). A candidate whose DOS-form path (the directory as written, a
// backslash, the file name; doubled backslashes reduced to one) is longer than 79 characters,
// the longest program path a DOS buffer takes, is passed over.
//
// PATH is read in DOS style, its directories separated by ";", when the value holds a ";" or a
// backslash or starts with a drive ("C:\BIN", "C:\BIN;D:\UTIL"); any other value is the host's
// own PATH, separated by ":". Empty entries are skipped; every entry goes through the path
// resolver.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

struct ProgramSearchHit {
  std::string hostPath;   // absolute host path of the file found
  std::string extension;  // the name's own extension, the one tried (".EXE"), or "" for the
                          // bare name; with its dot, as written by the name or the caller
};

// Finds the program `name` by the rules above, trying `extensions` (each with its dot, such as
// ".COM") for a name without an extension. Nothing when it is found nowhere, when the name is
// empty, or when it has no file name ("C:", "C:\BIN\").
std::optional<ProgramSearchHit> SearchProgram(std::string_view name,
                                              std::span<const std::string_view> extensions);

// The directories of PATH in order, read as above; none when PATH is not set.
std::vector<std::string> PathDirectories();

}  // namespace kivo
