// Child processes: starting another program, waiting for it and classing how it ended.
//
// A child inherits the engine's environment, standard output and standard error; its standard
// input is /dev/null, so a program that waits for keyboard input reads end of file at once and
// cannot hang the run. The engine's own working state survives the child: its current
// directory is remembered before the start and set again afterwards (a child cannot change
// it, but a run must not depend on that), and while the engine waits it ignores SIGINT and
// SIGQUIT the way system() does, so a Ctrl-C at the terminal ends the child and not the run.
//
// The command interpreter is the program named by COMSPEC (a DOS-style path, through the path
// resolver) called with "/C" and the command text as one argument; when COMSPEC is not set or
// empty it is /bin/sh called with "-c" and the command text.
//
// Launching goes through one replaceable hook (ChildLauncher, like the clock) so that a unit
// test can give answers no real program can, such as a loader out of memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// How a child ended, or why it never started.
enum class ChildOutcome {
  kExited,        // ran and ended normally; exitCode holds its code 0..255
  kNotFound,      // the program file does not exist
  kNoMemory,      // the system could not load it for lack of memory
  kOtherFailure,  // any other failure of the start, or a child ended by a signal
};

struct ChildResult {
  ChildOutcome outcome = ChildOutcome::kOtherFailure;
  int exitCode = 0;  // meaningful for kExited only

  bool operator==(const ChildResult&) const = default;
};

// Starts and waits for programs. Run executes the host program `program` itself (no search
// along PATH) with `arguments` as its argv[1..], and waits for it to end.
class ChildLauncher {
 public:
  virtual ~ChildLauncher() = default;
  virtual ChildResult Run(const std::string& program,
                          const std::vector<std::string>& arguments) = 0;
};

// The real launcher. Standard input is /dev/null; the environment is inherited. A file that
// the system refuses as an executable format (a script without a "#!" line) is run by /bin/sh,
// as a shell's own search does. Start errors are classed: a missing file or path component
// kNotFound, lack of memory kNoMemory, anything else kOtherFailure.
ChildLauncher& SystemChildLauncher();
// The innermost ScopedChildLauncher's launcher, else SystemChildLauncher().
ChildLauncher& CurrentChildLauncher();

// Installs `launcher` as CurrentChildLauncher() for the lifetime of the object.
class ScopedChildLauncher {
 public:
  explicit ScopedChildLauncher(ChildLauncher& launcher);
  ~ScopedChildLauncher();
  ScopedChildLauncher(const ScopedChildLauncher&) = delete;
  ScopedChildLauncher& operator=(const ScopedChildLauncher&) = delete;

 private:
  ChildLauncher* previous_;
};

// Runs `program` with `arguments` through CurrentChildLauncher(), with the current directory
// remembered before and set again afterwards.
ChildResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments);

// The command interpreter as the environment names it now.
struct CommandInterpreter {
  std::string program;      // host path; empty when COMSPEC names a path that cannot resolve
  std::string switchText;   // "/C" for COMSPEC, "-c" for /bin/sh
  bool posixShell = false;  // /bin/sh: the command text is shell syntax
};
CommandInterpreter CurrentInterpreter();

// Runs `commandText` through `interpreter`: its program with the switch and the text as its
// two arguments. An interpreter whose program did not resolve answers kNotFound.
ChildResult RunThroughInterpreter(const CommandInterpreter& interpreter,
                                  std::string_view commandText);

// `hostPath` as one word of the interpreter's command text: single-quoted for /bin/sh (a
// quote inside written as '\''), unchanged for COMSPEC, whose quoting rules are its own.
std::string InterpreterWord(const CommandInterpreter& interpreter, std::string_view hostPath);

}  // namespace kivo
