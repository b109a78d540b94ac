// The path resolver: every DOS-style path of the configuration, of CONFIG.RA or of the
// environment becomes a host path here, and nowhere else.
//
// - `\` and `/` both separate components; a path that starts with `/` is a host path as it
//   stands (after separator conversion): it is taken from the host's root, not from a drive or
//   the current directory, and its components are looked up like any others (below), so a JAM
//   base named by a host path finds the lower-case files that other tools create. Empty
//   components (doubled or trailing separators) are dropped: "C:\RA\" is the directory C:\RA.
//   "." and ".." pass through unchanged.
// - `X:` at the start names a drive, mapped by the environment variable KIVO_DRIVES, for
//   example "C=/srv/bbs/drive_c;D=/mnt/d" (letters in either case, blanks around letters and
//   directories allowed). A drive without an entry
//   does not exist (DOS error 15). "X:" followed by a relative path is taken from the drive's
//   root (the system keeps no current directory per drive).
// - Any other path is relative to the current directory.
// - Each component that exists is found by its exact name first, then by a case-insensitive
//   match; a component that does not exist keeps the case it was given, so a created file
//   has the name the system gives it. When several entries match case-insensitively and none
//   exactly, the smallest in byte order is taken, whatever order the directory lists them in.
// - An empty path, or one holding a NUL byte, is not found (3).
//
// Each directory is looked up once per process: the resolved directories of paths that start
// at a drive or at the host's root are kept (a relative path depends on the current directory
// and is looked up every time). A kept directory is trusted until a lookup through it finds it
// gone (removed, renamed, its case changed); then everything kept is dropped and the path
// looked up afresh. A directory that comes into being under a name that matches more exactly
// than the one kept is not noticed while the kept one is still there.
//
// The quick path of a DOS path (QuickDosPath, which the file operations take) is kept too once
// its directory is kept, so that a look at a file whose directory is known costs its one
// system call; it goes whenever the kept directories go. The drive map of KIVO_DRIVES is parsed
// once for each value the variable takes: a lookup of a path with a drive compares the value
// with the one parsed, and a changed value is parsed again and drops the quick paths.
//
// A name that is not found as given is looked for in the directory's listing. The listings
// read are kept, each with the directory's stamp (its device, inode and times, by one stat),
// and serve while the stamp stays the same: a name made, removed or renamed since (in any case
// spelling) is found at the next lookup, and a name that stays missing costs a stat, not a
// listing. Listings are kept only on local file systems and once the directory's time lies
// far enough back for a later change to move it, so the file system's clock tick cannot hide
// a change.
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

// The host path for an operation that finds out by itself whether the file is there: the
// directories as ResolveDosPath finds them, the last component exactly as given, with no look
// at it. When the operation answers that the name is not there (ENOENT or ENOTDIR), the caller
// asks ResolveDosPath, whose answer (a case-insensitive match, or a renewed directory) may
// differ. Errors 3 and 15 as for ResolveDosPath.
HostPath QuickDosPath(std::string_view dosPath);

// Drops every directory and listing kept by the resolver, so that the next lookups start
// afresh.
void ForgetResolvedDirectories();

// The host directory a drive letter is mapped to by KIVO_DRIVES, or empty when unmapped (or
// not a letter). The first entry for a letter counts; trailing '/' of the entry are dropped.
std::string DriveRoot(char letter);

// What is wrong with KIVO_DRIVES, for a warning: the whole value and each entry that cannot be
// understood (no "=", a drive that is not one letter, ":" written for "=", no directory) or
// whose directory does not exist. Empty when it is unset or every entry is sound. Blanks around
// letters and directories are allowed, and blank entries are ignored.
std::string DriveMappingProblem();

}  // namespace kivo
