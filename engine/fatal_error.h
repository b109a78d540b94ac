// The full-screen error texts after which the engine cannot go on.
//
// Every screen ends the run the same way: FatalError throws FatalExit, which the engine's main
// turns into the exit code. Numbers 1, 2, 6 and 9 show their text and "KIVO Aborting!", pause
// 8 seconds through the clock and exit with the number. Number 8 (USERS.BBS not found) shows
// its text without a pause and exits with 0. Other numbers do nothing and return.
#pragma once

#include <stdexcept>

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

void FatalError(EngineScreen& screen, int number);

}  // namespace kivo
