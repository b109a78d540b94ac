/*
 * Turns an errno into a DOS error number through one switch, where only the fallback depends on
 * the direction of the call.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace kivo {

uint16_t DosErrorFromErrno(int err, IoDirection direction) {
  const uint16_t fault = direction == IoDirection::kRead ? dos::kReadFault : dos::kWriteFault;
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return dos::kAccessDenied;
    case EBADF:
      return dos::kInvalidHandle;
    case ENODEV:
    case ENXIO:
      return dos::kInvalidDrive;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names share one value, as on Linux, a second label for it would not compile.
    case EWOULDBLOCK:
#endif
    case EDEADLK:
      return dos::kLockViolation;
    case ENOSPC:
    case EDQUOT:
    // A file past its size limit also answers 39, even with room left on the disk.
    case EFBIG:
      return dos::kDiskFull;
    default:  // EIO, and whatever DOS has no number for
      return fault;
  }
}

}  // namespace kivo
