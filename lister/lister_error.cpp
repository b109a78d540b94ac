/*
 * Turns a DOS error code into the short reason a message about a file can give.
 */
#include "lister/lister_error.h"

#include "platform/dos_error.h"

namespace kivo::lister {

std::string DescribeFileError(uint16_t dosError) {
  switch (dosError) {
    case dos::kFileNotFound:
      return "not found";
    case dos::kPathNotFound:
      return "directory not found";
    case dos::kTooManyOpenFiles:
      return "too many open files";
    case dos::kAccessDenied:
      return "access denied";
    case dos::kInvalidDrive:
      return "drive not mapped in KIVO_DRIVES";
    case dos::kReadFault:
      return "read fault";
    case dos::kLockViolation:
      return "locked by another program";
    // Codes without wording here keep their number, so the reason is never empty: 99 would give
    // "DOS error 99".
    default:
      return "DOS error " + std::to_string(dosError);
  }
}

}  // namespace kivo::lister
