// What kind of file system holds a path, as far as the system's shortcuts over it care.
//
// On a local file system (a disk or memory file system of this machine) every change is seen
// at once by every program that looks, through the one page cache, and file times come from
// this machine's clock. On any other (network and user-space file systems) a program may see
// another's change only once the writer closed or committed the file, and times may come from
// another machine: shortcuts that rely on either are not taken there.
#pragma once

#include <string>

namespace kivo {

enum class FileSystemKind {
  kLocal,          // ext2/3/4, XFS, Btrfs, F2FS, tmpfs, overlayfs
  kLocalFatTimes,  // msdos, vfat, exFAT: local, with times in two-second steps
  kOther,          // anything else, or a path whose file system cannot be told
};

// The kind of the file system holding the file or directory at `hostPath`.
FileSystemKind KindOfFileSystem(const std::string& hostPath);

}  // namespace kivo
