/*
 * Answers a drive's total and free bytes from one statvfs call on its mapped directory, or on "."
 * for letter 0; a failure leaves both sizes 0 and sets only the error.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace kivo {

namespace {

// A product that does not fit 64 bits is held at the largest uint64_t, since wrapping would report
// a small size.
uint64_t Bytes(uint64_t blocks, uint64_t blockSize) {
  uint64_t bytes = 0;
  if (__builtin_mul_overflow(blocks, blockSize, &bytes))
    return std::numeric_limits<uint64_t>::max();
  return bytes;
}

}  // namespace

DiskSpace DiskSpaceOf(char letter) {
  DiskSpace space;
  std::string dir = ".";
  if (letter != 0) {
    dir = DriveRoot(letter);
    if (dir.empty()) {
      space.error = dos::kInvalidDrive;
      return space;
    }
  }
  struct statvfs fs;
  if (statvfs(dir.c_str(), &fs) != 0) {
    space.error = DosErrorFromErrno(errno, IoDirection::kRead);
    return space;
  }
  // f_frsize is the unit of the block counts; some file systems leave it 0.
  const uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  space.totalBytes = Bytes(fs.f_blocks, unit);
  space.freeBytes = Bytes(fs.f_bavail, unit);
  return space;
}

}  // namespace kivo
