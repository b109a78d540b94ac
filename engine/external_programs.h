// Scheduled external programs: the three schedules of the daily procedures (regular every N
// days, monthly, yearly), the search for a program, the runner and its KIVO.LOG lines.
//
// A command line is a program name, a blank and the parameters. The runner takes it apart:
// - A name that equals, as a whole and in upper case, one of the command interpreter's
//   internal commands (a table of at most four characters an entry: "ERAS" is one, "ERASE" is
//   not) runs through the interpreter with the command text "name parameters".
// - Any other name is searched for. A name whose directory is a drive only ("C:MAINT") is
//   searched in that drive's directory, then along PATH; a name with any other directory only
//   there; a name without a directory in the current directory, then along PATH. In each
//   directory a name without an extension is tried as name.COM, name.EXE, name.BAT and last as
//   the bare name, which counts only when it is an executable file (a Linux program or
//   script); a name with an extension is tried as given. Names match case-insensitively; a
//   candidate whose DOS-form path (directory as written, a backslash, the file name) exceeds
//   79 characters is passed over.
// - PATH is read in DOS style, its directories separated by ";", when the value holds a ";"
//   or a backslash or starts with a drive ("C:\BIN", "C:\BIN;D:\UTIL"); any other value is
//   the host's own PATH, separated by ":". Empty entries are ignored; every entry goes through
//   the path resolver.
// - A found .BAT, and a found file without an executable bit, runs through the interpreter:
//   with COMSPEC the text "path parameters"; with /bin/sh the quoted host path (led by
//   "/bin/sh " when the file is not executable) and the parameters, so the shell reads it as
//   its script. Any other found file runs directly with the parameters split on blanks, as a
//   DOS command tail is, with no shell expansion.
// - An empty program name (an empty command line, or one that begins with a blank) is not
//   found: no interpreter is started that would wait for input.
//
// The engine's state survives every run (see platform/child_process.h): the child's standard
// input is /dev/null and the current directory is the engine's again afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/daily_progress.h"
#include "engine/run_context.h"
#include "platform/child_process.h"

namespace kivo {

// True when `upperName` equals an entry of the interpreter's internal command table.
bool IsInternalCommand(std::string_view upperName);

struct FoundProgram {
  std::string hostPath;
  bool batch = false;  // found as a .BAT: it runs through the interpreter
};

// The program file `upperName` (a program name in upper case, perhaps with a drive and
// directory) names, by the search above (SearchProgram of platform/program_search.h); nothing
// when it is found nowhere.
std::optional<FoundProgram> FindExternalProgram(std::string_view upperName);

// Runs one command line and answers how it ended: an exit code, or not found, out of memory or
// another failure (see ChildOutcome).
ChildResult RunExternalCommand(std::string_view commandLine);

// The KIVO.LOG warning text for `result` of `commandLine`: not found and out of memory have
// their lines, exit code 0 its line; any other result none.
std::optional<std::string> ExternalRunLogText(std::string_view commandLine,
                                              const ChildResult& result);

// Runs `commandLine` and writes its KIVO.LOG line, if any.
ChildResult RunAndLogExternal(const RunContext& ctx, std::string_view commandLine);

// The external programs of the daily procedures, for today's date of CurrentClock(): regular
// entries 1 to 10, then monthly 1 to 10, then yearly 1 to 10, from ctx.config's ExternalsBlock.
// For every active entry the status box shows the group at work; a due entry is run and
// logged, and the next one follows whatever its result.
// - Regular: due when its regularExtLastRun is 0 (never run) or that day plus `frequency` is
//   today. After the run regularExtLastRun := today whatever the result, and KIVO.DAT is
//   written. A frequency of 0 therefore runs the entry once.
// - Monthly: due when `runDay` is today's day of the month; yearly: when `runDay` and
//   `runMonth` are today's day and month. They keep no state.
// After every run the state record is read back from KIVO.DAT before anything is written, so
// what another node or the program itself wrote there meanwhile is kept. KIVO.DAT errors end
// the run with a RuntimeError.
// In the daily pass each entry's run is a place of the pass's progress (daily_progress.h): an
// entry an earlier run of the pass recorded as run is not run again. Without `progress` every
// due entry runs.
void RunScheduledExternals(RunContext& ctx, DailyProgress& progress);
void RunScheduledExternals(RunContext& ctx);

}  // namespace kivo
