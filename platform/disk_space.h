// Disk size and free space of a DOS drive.
//
// A drive is the directory KIVO_DRIVES maps its letter to (see dos_path.h); letter 0 means the
// current drive, which here is the file system of the current directory. Sizes are those of the
// whole file system that holds the directory, in bytes: the total size, and the free space
// that an ordinary user can still write.
#pragma once

#include <cstdint>

namespace kivo {

struct DiskSpace {
  uint64_t totalBytes = 0;
  uint64_t freeBytes = 0;
  uint16_t error = 0;  // 0; 15 for a letter that is not mapped (or not a letter); else DOS error
};

// The size and free space of drive `letter` ('A' to 'Z' in either case), or of the current
// directory's file system for letter 0.
DiskSpace DiskSpaceOf(char letter);

}  // namespace kivo
