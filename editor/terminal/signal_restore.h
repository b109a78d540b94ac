// Giving the terminal back when a signal ends the editor: SIGINT, SIGTERM, SIGHUP and SIGQUIT
// restore the terminal's attributes, cursor, keypad mode, normal screen and the terminal modes
// saved at the start, then the process dies of the signal as it would have. Signals the
// caller ignores (a job started in the background) stay ignored.
//
// The handler only writes bytes prepared beforehand and sets the saved modes (write and
// tcsetattr are safe in a signal handler). One object at a time.
#pragma once

#include <signal.h>

namespace kivo::editor {

class SignalRestore {
 public:
  // Saves the modes of `inputFd` and installs the handlers; the terminal's restore sequences
  // are written to `outputFd`.
  SignalRestore(int inputFd, int outputFd);
  // Puts the previous handlers back.
  ~SignalRestore();
  SignalRestore(const SignalRestore&) = delete;
  SignalRestore& operator=(const SignalRestore&) = delete;

  // Once curses runs: takes the current terminal's restore sequences from its description.
  void TakeSequences();

 private:
  static constexpr int kSignalCount = 4;
  struct sigaction previous_[kSignalCount];
};

}  // namespace kivo::editor
