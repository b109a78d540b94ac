// The help text of `kivoupd` (kivoupd --help).
#pragma once

#include <string_view>

namespace kivo {

// Holds the help text that main passes to AnswerCommandLine through ProgramOptions. The file sizes
// and exit codes are typed in as plain text, not derived from constants such as
// PreviousConfig::kFileSize, so a change of layout or exit code must be repeated here by hand.
// Refused files count under code 0.
inline constexpr std::string_view kUpdaterUsage =
    "Usage: kivoupd\n"
    "       kivoupd -h | --help | -V | --version\n"
    "\n"
    "Converts KIVO.CFG of the current directory from the previous layout (80729 bytes) to the\n"
    "current one (82889 bytes) and deletes KIVO.DAT, so that the engine starts its statistics\n"
    "afresh. The old file is replaced only once the new one is complete on disk. A KIVO.CFG\n"
    "that is missing or not of the previous layout is left as it is.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit codes:\n"
    "  0    done, or nothing to do (a warning says why)\n"
    "  64   a wrong option or an argument\n"
    "  any other number: the DOS error of a failed read or write (5 access denied, 100 file\n"
    "       too short, 101 write failed ...), reported on standard error\n";

}  // namespace kivo
