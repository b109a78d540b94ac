/*
 * Hands the terminal back from a signal handler, using one file-wide record of prepared bytes,
 * descriptors and saved modes. The constructor fills in the descriptors and modes, and
 * TakeSequences adds the bytes once curses has loaded the terminal's description. A signal that
 * comes before TakeSequences writes no bytes but still sets the modes.
 */
#include "editor/terminal/signal_restore.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <termios.h>
#include <unistd.h>

#include <initializer_list>

namespace kivo::editor {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct RestoreData {
  char bytes[512];
  size_t length = 0;
  int outputFd = -1;
  int inputFd = -1;
  bool haveModes = false;
  struct termios modes;
};
RestoreData gRestore;

void RestoreTerminalAndDie(int signal) {
  if (gRestore.length > 0) {
    ssize_t ignored = write(gRestore.outputFd, gRestore.bytes, gRestore.length);
    (void)ignored;
  }
  if (gRestore.haveModes) tcsetattr(gRestore.inputFd, TCSANOW, &gRestore.modes);
  ::signal(signal, SIG_DFL);
  // The signal is blocked while its own handler runs, so this one stays pending and ends the
  // process when the handler returns.
  raise(signal);
}

// tputs takes a plain function with no context argument, hence the global buffer; bytes beyond 512
// are dropped.
int CollectByte(int c) {
  if (gRestore.length < sizeof gRestore.bytes) {
    gRestore.bytes[gRestore.length++] = static_cast<char>(c);
  }
  return c;
}

}  // namespace

static_assert(sizeof kSignals / sizeof kSignals[0] == 4);

SignalRestore::SignalRestore(int inputFd, int outputFd) {
  gRestore.length = 0;
  gRestore.inputFd = inputFd;
  gRestore.outputFd = outputFd;
  gRestore.haveModes = tcgetattr(inputFd, &gRestore.modes) == 0;
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction action {};
    action.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], &action, &previous_[i]);
    if (previous_[i].sa_handler == SIG_IGN) sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

SignalRestore::~SignalRestore() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  gRestore.length = 0;
}

void SignalRestore::TakeSequences() {
  gRestore.length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* value = tigetstr(name);
    // tigetstr answers null for an absent capability and -1 for a name that is no string
    // capability; neither may reach tputs.
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) tputs(value, 1, CollectByte);
  }
  CollectByte('\r');
  CollectByte('\n');
}

}  // namespace kivo::editor
