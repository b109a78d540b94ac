// kivomsg's run: parses the command line, opens the area, lists it or shows the chosen
// messages, and answers the exit code.
//
// Exit codes: 0 success; 1 the base could not be read, the reading found damage (each
// warning is printed), or a chosen NUMBER matched no message; 64 a usage error (the error
// and a pointer to --help on `err`). Errors and warnings go to `err`, each line beginning
// with "kivomsg: ".
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace kivo::lister {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 64;

// The text of --version.
inline constexpr const char* kListerVersion = "kivomsg (KIVO v1.31+), the message lister of KIVO";

int RunLister(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace kivo::lister
