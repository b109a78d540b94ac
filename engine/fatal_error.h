// The full-screen error texts after which the engine cannot go on.
//
// Numbers 1, 2, 6 and 9 show their text and "KIVO Aborting!", pause 8 seconds through the
// clock and end the run with the number as exit code (FatalError throws FatalExit, which the
// engine's main turns into the exit code). Number 8 (USERS.BBS not found) shows its text and
// returns; its caller ends the run with exit code 0 by throwing FatalExit(0). Other numbers do
// nothing.
#pragma once

#include <stdexcept>

namespace kivo {

class FatalExit : public std::exception {
 public:
  explicit FatalExit(int exitCode) : exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }
  const char* what() const noexcept override { return "KIVO Aborting!"; }

 private:
  int exitCode_;
};

void FatalError(int number);

}  // namespace kivo
