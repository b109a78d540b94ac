// kivoupd: converts KIVO.CFG of the current directory from the previous layout to the current
// one and deletes KIVO.DAT. Takes no arguments; --help and --version (and -h, -V) answer before
// anything is touched, any other argument is refused with exit code 64.
//
// On a terminal the screens are drawn full-screen; otherwise their text is written to standard
// output as plain lines, without escape codes. A run-time error is reported on standard error
// and its number is the exit code.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/runtime_error.h"
#include "platform/terminal_screen.h"
#include "updater/updater.h"
#include "updater/updater_screens.h"
#include "updater/updater_usage.h"

namespace {

// An interrupt during a screen's pause must not leave the sysop's terminal with a hidden
// cursor and our colours: put them back, then die of the signal as usual.
void RestoreTerminalAndDie(int signal) {
  static const char kRestore[] = "\x1b[0m\x1b[?25h\r\n";
  ssize_t ignored = write(STDOUT_FILENO, kRestore, sizeof kRestore - 1);
  (void)ignored;
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Leaves the terminal usable however the run ends.
class TerminalFinisher {
 public:
  explicit TerminalFinisher(kivo::TerminalScreen& terminal) : terminal_(terminal) {}
  ~TerminalFinisher() { terminal_.Finish(); }
  TerminalFinisher(const TerminalFinisher&) = delete;
  TerminalFinisher& operator=(const TerminalFinisher&) = delete;

 private:
  kivo::TerminalScreen& terminal_;
};

int RunOnTerminal() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // A signal the caller ignores (a job started in the background) stays ignored.
    if (signal(sig, RestoreTerminalAndDie) == SIG_IGN) signal(sig, SIG_IGN);
  }
  kivo::TerminalScreen terminal(STDOUT_FILENO);
  TerminalFinisher finisher(terminal);
  kivo::BackendOutput output(terminal);
  return kivo::RunUpdater(output);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const kivo::ProgramOptions options{"kivoupd", kivo::kUpdaterUsage, /*takesOperands=*/false};
  if (std::optional<int> answered = kivo::AnswerCommandLine(options, args)) return *answered;
  return kivo::RunProgram([] {
    if (kivo::IsTerminal(STDOUT_FILENO)) return RunOnTerminal();
    kivo::PlainTextOutput output(stdout);
    return kivo::RunUpdater(output);
  });
}
