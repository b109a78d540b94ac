// The reason of a failure in words a sysop knows, for log lines and error screens: the DOS
// numbers stay where the system uses them (exit codes, result texts), and the words follow
// them so nobody has to look a number up.
#pragma once

#include <cstdint>
#include <string>

namespace kivo {

// "not found", "directory not found", "access denied", "disk full", "locked by another
// program", ... for a DOS error number or a message base code; "error N" for one without words.
std::string ErrorWords(uint16_t code);

}  // namespace kivo
