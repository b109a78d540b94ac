// The path resolver: every DOS-style path of the configuration, of CONFIG.RA or of the
// environment becomes a host path here, and nowhere else.
//
// - `\` and `/` both separate components; a path that starts with `/` is a host path as it
//   stands (after separator conversion).
// - `X:` at the start names a drive, mapped by the environment variable KIVO_DRIVES, for
//   example "C=/srv/bbs/drive_c;D=/mnt/d" (letters in either case). A drive without an entry
//   does not exist (DOS error 15). "X:" followed by a relative path is taken from the drive's
//   root (the system keeps no current directory per drive).
// - Any other path is relative to the current directory.
// - Each component that exists is found by its exact name first, then by a case-insensitive
//   match; a component that does not exist keeps the case it was given, so a created file
//   has the name the system gives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

struct HostPath {
  std::string path;    // the host path; meaningful when error is 0
  uint16_t error = 0;  // 0, or 3 path not found (a missing directory), 15 invalid drive
};

// Resolves a path whose last component may or may not exist (as for an open or a create).
// Every directory component before the last must exist, else error 3.
HostPath ResolveDosPath(std::string_view dosPath);

// The host directory a drive letter is mapped to by KIVO_DRIVES, or empty when unmapped.
std::string DriveRoot(char letter);

}  // namespace kivo
