// The full-screen error texts after which the engine cannot go on.
//
// Every screen ends the run the same way: FatalError throws FatalExit, which the engine's main
// turns into the exit code. Numbers 1, 2, 6 and 9 show their text and "KIVO Aborting!" and exit
// with the number. Number 8 (USERS.BBS not found) shows its text and exits with 0 (a report may
// ask for another exit code, see FatalReport). Other numbers do nothing and return.
//
// Below its text each screen names the path it looked at and the reason, each on a line of its
// own ("Path: C:\RA\Config.Ra (/srv/bbs/ra/Config.Ra)", "Reason: not found"), from the column of
// its first line. Nobody may be watching: when standard output is no terminal the screen's
// lines also go to standard error, each behind the program's name ("kivo: Error 2: ..."), and
// the 8-second pause is left out, since it only serves a person reading the screen
// (EngineScreen::watched). Once the
// log can be named (KIVO.CFG read) the lines are also written to it as warnings, the log being
// started first when it does not exist yet; a log that cannot be written does not hide the
// error, which still stands on the screen and on standard error.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/status_box.h"

namespace kivo {

class FatalExit : public std::exception {
 public:
  explicit FatalExit(int exitCode) : exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }
  const char* what() const noexcept override { return "KIVO Aborting!"; }

 private:
  int exitCode_;
};

// What a screen names besides its text.
struct FatalReport {
  std::string path = {};    // the file or directory looked at, in the system's form; empty: no line
  std::string reason = {};  // why, in words ("not found", "access denied"); empty: no line
  std::string logNode = {};  // the run's node text once the log can be named; empty: no log lines
  // The exit code instead of the number's own (screen 8 for a USERS.BBS that is there but
  // cannot be read ends with its DOS error, like any other failure on the system's own files).
  std::optional<int> exitCode = std::nullopt;
};

// Screen `number` on the run's screen: draws it, writes its lines to `errors` (standard error)
// when nobody watches the screen and to the log when the report names the node, pauses 8
// seconds through the clock when it is watched (not for number 8), and throws FatalExit.
void FatalError(EngineScreen& screen, int number, const FatalReport& report = {},
                std::FILE* errors = stderr);

}  // namespace kivo
