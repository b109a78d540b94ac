// DOS error numbers, the codes the system reports for failed file operations.
//
// DosErrorFromErrno is the one place that looks at errno values; everything above the
// platform layer sees only these numbers.
#pragma once

#include <cstdint>

namespace kivo {

namespace dos {
inline constexpr uint16_t kInvalidFunction = 1;  // file sharing not installed (lock calls)
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyOpenFiles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kInvalidDrive = 15;
inline constexpr uint16_t kWriteFault = 29;
inline constexpr uint16_t kReadFault = 30;
inline constexpr uint16_t kLockViolation = 33;
inline constexpr uint16_t kDiskFull = 39;
inline constexpr uint16_t kFileExists = 80;
}  // namespace dos

// True for the errors that mean "no such file": the file, a directory on its way or its drive
// is missing.
constexpr bool IsNotFoundError(uint16_t code) {
  return code == dos::kFileNotFound || code == dos::kPathNotFound || code == dos::kInvalidDrive;
}

// Which way the failed call moved data. Some errors read differently for the two: an input/
// output error (EIO) is a read fault (30) on a read and a write fault (29) on a write, and so
// is an errno with no DOS counterpart. Calls that move no data (open, lock, size query) count
// as reads; those that change the file or its directory entry (create, truncate, commit,
// close, rename, delete) as writes.
enum class IoDirection { kRead, kWrite };

// Maps a POSIX errno value to the DOS error number the system reports; 0 stays 0.
uint16_t DosErrorFromErrno(int err, IoDirection direction);

}  // namespace kivo
