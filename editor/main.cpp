// kivocfg: the full-screen configuration editor of KIVO. Edits KIVO.CFG of the current
// directory through its working copy KIVO.$$$, on the terminal of standard input and output.
//
// `kivocfg --report FILE [--active]` writes the global report of KIVO.CFG of the current
// directory into FILE without the screen: every message, or with --active only the active parts
// (the two detail modes of the Reports menu), so configurations can be compared with diff.
//
// Exit codes: 0 after a normal exit (and for --help, --version, --report); the number of a run-time
// error on KIVO.CFG or KIVO.$$$ (reported on standard error, the terminal given back first);
// 75 when another kivocfg is editing in the same directory (nothing is changed then); 64 for
// an unknown option; 1 when there is no usable terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "common/kivo_config.h"
#include "common/program_info.h"
#include "editor/reports/config_report.h"
#include "editor/shell/editor_session.h"
#include "editor/shell/help_viewer.h"
#include "editor/shell/shell_modules.h"
#include "editor/shell/working_copy_claim.h"
#include "editor/terminal/curses_keyboard.h"
#include "editor/terminal/curses_terminal.h"
#include "editor/terminal/presenting_clock.h"
#include "editor/terminal/terminal_check.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/terminal_screen.h"

namespace {

using namespace kivo;
using namespace kivo::editor;

constexpr int kExitUsage = 64;      // EX_USAGE
constexpr int kExitInUse = 75;      // EX_TEMPFAIL: try again once the other editor has ended
constexpr int kExitNoTerminal = 1;  // no terminal to run on
constexpr int kExitInternal = 70;   // EX_SOFTWARE

constexpr const char* kUsage =
    "Usage: kivocfg [-h | --help] [-V | --version] [--report FILE [--active]]\n"
    "\n"
    "The configuration editor of KIVO. Run it in the directory of KIVO.CFG (it is created\n"
    "with default values when missing). Edits are kept in the working copy KIVO.$$$ until\n"
    "they are saved with F2 or at exit; only one kivocfg at a time may edit a directory.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --report FILE  write the global report of KIVO.CFG into FILE (code page 437, CR LF)\n"
    "                 without the screen, and exit\n"
    "  --active       with --report: only the active messages\n";

// Writes the global report of KIVO.CFG into `file`; errors on either file end the run with
// the run-time error report.
int WriteReportOfConfiguration(const std::string& file, ReportDetail detail) {
  KivoConfig config;
  if (const ResultCode loaded = config.Load(); !loaded.ok()) {
    throw RuntimeError(loaded.code(), std::string(KivoConfig::kFileName), "open");
  }
  WriteGlobalReport(config, file, detail);
  return 0;
}

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "kivocfg: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// What the command line asks for; nullopt to run the editor.
std::optional<int> HandleCommandLine(int argc, char** argv) {
  std::optional<std::string> reportFile;
  bool activeOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--report") {
      if (i + 1 >= argc) return UsageError("--report needs the name of the report file");
      reportFile = argv[++i];
      continue;
    }
    if (argument == "--active") {
      activeOnly = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "-V" || argument == "--version") {
      // The version and the build, in the words the engine and the updater use.
      std::fputs(VersionText("kivocfg").c_str(), stdout);
      return 0;
    }
    if (argument.starts_with("-")) return UsageError("unknown option " + std::string(argument));
    return UsageError("unexpected argument " + std::string(argument));
  }
  if (activeOnly && !reportFile) return UsageError("--active goes with --report");
  if (reportFile) {
    const ReportDetail detail = activeOnly ? ReportDetail::kActiveOnly : ReportDetail::kAll;
    return RunProgram([&] { return WriteReportOfConfiguration(*reportFile, detail); });
  }
  return std::nullopt;
}

int RunOnTerminal(WorkingCopyClaim& claim) {
  std::optional<CursesTerminal> terminal;
  try {
    terminal.emplace(TerminalOptions{});
  } catch (const std::runtime_error& error) {
    claim.Remove();
    std::fprintf(stderr, "kivocfg: %s\n", error.what());
    return kExitNoTerminal;
  }
  TextScreen screen;
  WindowStack windows(screen);
  CursesKeyboard keyboard(*terminal, screen);
  PresentingClock clock(SystemClock(), [&] { terminal->Present(screen); });
  HelpFileViewer help(screen, keyboard, windows);
  EditorContext context{screen, keyboard, clock, windows, help, [&] { terminal->Beep(); }};
  RunEditorSession(context, StandardModules());
  terminal->Present(screen);
  terminal.reset();
  claim.Remove();
  return 0;
}

int RunEditor() {
  if (!IsTerminal(STDIN_FILENO) || !IsTerminal(STDOUT_FILENO)) {
    std::fputs("kivocfg: needs a terminal on standard input and output\n", stderr);
    return kExitNoTerminal;
  }
  if (std::optional<std::string> problem = TerminalTypeProblem("", STDOUT_FILENO)) {
    std::fprintf(stderr, "kivocfg: %s\n", problem->c_str());
    return kExitNoTerminal;
  }
  WorkingCopyClaim claim;
  if (claim.Claim() == WorkingCopyClaim::Outcome::kInUse) {
    std::fputs(
        "kivocfg: another kivocfg is editing the configuration in this directory (KIVO.$$$ is "
        "in use); nothing was changed. Leave that editor first.\n",
        stderr);
    return kExitInUse;
  }
  claim.Fill();
  return RunOnTerminal(claim);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> code = HandleCommandLine(argc, argv)) return *code;
  try {
    return RunProgram(RunEditor);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kivocfg: %s\n", error.what());
    return kExitInternal;
  }
}
