/*
 * Turns a 16-bit error code into a short phrase through a single switch, keeping no state, so the
 * same code gives the same words on each call.
 */
#include "platform/error_words.h"

#include "platform/dos_error.h"

namespace kivo {

std::string ErrorWords(uint16_t code) {
  // Named constants and bare numbers share this switch, so a new case whose value is already
  // listed, such as another 8, does not compile.
  switch (code) {
    case 0:
      return "no error";
    case dos::kInvalidFunction:
      return "not supported";
    case dos::kFileNotFound:
      return "not found";
    case dos::kPathNotFound:
      return "directory not found";
    case dos::kTooManyOpenFiles:
      return "too many open files";
    case dos::kAccessDenied:
      return "access denied";
    case 8:
      return "not enough memory";
    case dos::kInvalidHandle:
      return "file not open";
    case dos::kInvalidDrive:
      return "drive not mapped in KIVO_DRIVES";
    case dos::kWriteFault:
      return "write fault";
    case dos::kReadFault:
      return "read fault";
    case dos::kLockViolation:
      return "locked by another program";
    case dos::kDiskFull:
      return "disk full";
    case dos::kFileExists:
      return "file exists";
    case 99:
      return "message text file full";
    case 100:
      return "file too short";
    case 101:
      return "disk full or write failed";
    // Shares its words with kInvalidHandle, as 203 does with 8, so the text cannot be turned back
    // into a code.
    case 103:
      return "file not open";
    case 203:
      return "not enough memory";
    case 5000:
      return "message base damaged";
    case 5001:
      return "highest message number reached";
    case 5002:
      return "board number outside 1 to 200";
    // Keeps the number visible for a code without words: 5003 gives "error 5003".
    default:
      return "error " + std::to_string(code);
  }
}

}  // namespace kivo
