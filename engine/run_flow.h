// One run of the engine, in its order, and the program around it with its exit codes.
//
// The run: the screen cleared, the session part of the state record reset, BDAY.TMP and
// SCAN.TMP deleted, KIVO.CFG read, the node and the RemoteAccess directory settled, CONFIG.RA
// read, the RemoteAccess log bound and checked, the engine log started, the banner and the
// status box shown, the caller test; then in no-caller mode KIVO.DAT made sure of, otherwise
// the per-caller pass; then the daily check in both modes. A run with failed posts or user
// record changes ends by saying how many failed (Result text, log, standard error).
//
// Exit codes: 64 for a wrong option; 0 for a run that went to its end (and after the screen of a
// missing USERS.BBS); 1, 2, 6 or 9 after a fatal start-up error; the DOS error after the screen
// of a USERS.BBS that cannot be read; the error number after a RuntimeError, whose report goes
// to standard error and, once KIVO.CFG names it, to the log.
#pragma once

#include <span>
#include <string>

#include "engine/run_context.h"
#include "engine/status_box.h"
#include "platform/terminal_screen.h"

namespace kivo {

// The run itself. A fatal error leaves it as FatalExit, an error on the system's own files as
// RuntimeError.
void RunEngine(RunContext& ctx, std::span<const std::string> args);

// The program: answers --help and --version (and refuses other options, exit code 64) before
// anything else, then chooses the screen's output (the terminal when standard output is one),
// allocates the run's working storage, runs it, finishes the screen and answers the exit code.
int KivoMain(std::span<const std::string> args);

// Ends the screen's part of the run: on a terminal, the last screen is shown and the terminal
// left usable below it; otherwise its text goes to standard output as plain lines. Then the
// KIVO_SCREEN_DUMP file, when that variable names one: 25 lines of code page 437 text (trailing
// blanks removed), then 25 lines of attributes, two upper-case hexadecimal digits a cell, each
// line ended by a line feed. Errors are ignored: a screen that cannot be shown must not change
// the run's outcome.
void FinishEngineScreen(EngineScreen& screen, TerminalScreen* terminal);

}  // namespace kivo
