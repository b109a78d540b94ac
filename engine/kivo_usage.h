// The help text of `kivo` (kivo --help): the node parameter, the environment and the exit codes.
#pragma once

#include <string_view>

namespace kivo {

// Holds the complete help output as one string constant that needs no further formatting. The
// adjacent literals are joined at compile time, so each text line carries its own newline; without
// it a line would run into the next. The view points at static storage and stays valid for the
// whole run. The exit codes listed here must be kept in step with the engine by hand: FatalError
// ends numbers 1, 2, 6 and 9 with the number itself and number 8 with 0, unless its report carries
// another code.
inline constexpr std::string_view kKivoUsage =
    "Usage: kivo [NODE]\n"
    "       kivo -h | --help | -V | --version\n"
    "\n"
    "The KIVO engine, the automatic message poster for RemoteAccess 2.x. Run it from the\n"
    "BBS's batch file after every caller, in the directory of KIVO.CFG: it reads the\n"
    "RemoteAccess log, posts the configured reports and messages for the last caller, and does\n"
    "the daily work on the first run of a day. What it did is written to KIVO.LOG (or the log\n"
    "named in KIVO.CFG).\n"
    "\n"
    "  NODE           the node number, 1 to 255, when TASK is not set (any other value is\n"
    "                 node 1)\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  TASK          the node number; wins over NODE\n"
    "  RA            the RemoteAccess directory, when KIVO.CFG names none\n"
    "  KIVO_DRIVES   the Linux directories of the DOS drives in the paths, for example\n"
    "                C=/srv/bbs/drive_c;D=/mnt/d\n"
    "  COMSPEC       the command interpreter of external programs (called with /C);\n"
    "                /bin/sh -c when it is not set\n"
    "  PATH          where external programs are looked for\n"
    "\n"
    "Exit codes:\n"
    "  0    the run went to its end, also when posts failed (KIVO.LOG names them) and after\n"
    "       \"Users.BBS NOT found\"\n"
    "  1    no RemoteAccess directory: neither KIVO.CFG nor RA names one\n"
    "  2    CONFIG.RA not found\n"
    "  6    the RemoteAccess log cannot be opened\n"
    "  9    KIVO.CFG cannot be opened\n"
    "  64   a wrong option\n"
    "  any other number: the DOS error of a file the run could not go on without (5 access\n"
    "       denied, 100 file too short, 101 write failed ...), reported on standard error\n";

}  // namespace kivo
