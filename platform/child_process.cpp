#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/dos_path.h"
#include "platform/environment.h"

extern char** environ;

namespace kivo {

namespace {

constexpr const char* kPosixShell = "/bin/sh";

// Start errors of a child by what the run reports: the file or a directory on its way is
// missing; the system had no memory for the new process; anything else.
ChildResult StartFailure(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return {ChildOutcome::kNotFound, 0};
    case ENOMEM:
      return {ChildOutcome::kNoMemory, 0};
    default:
      return {ChildOutcome::kOtherFailure, 0};
  }
}

// While the engine waits for a child it ignores SIGINT and SIGQUIT, as system() does: the
// terminal sends them to the whole foreground group, and they are meant for the child. The
// child starts with the dispositions the engine had before.
class WaitSignals {
 public:
  WaitSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
    sigprocmask(SIG_SETMASK, nullptr, &mask_);
  }
  ~WaitSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  WaitSignals(const WaitSignals&) = delete;
  WaitSignals& operator=(const WaitSignals&) = delete;

  // Signals the child must get back at their default action: those the engine did not
  // ignore itself before (an ignored one stays ignored across the start, as it would have).
  sigset_t ChildDefaults() const {
    sigset_t set;
    sigemptyset(&set);
    if (oldInt_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
    if (oldQuit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
    return set;
  }
  const sigset_t& mask() const { return mask_; }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
  sigset_t mask_{};
};

// posix_spawn's attribute objects, released on every path.
class SpawnSetup {
 public:
  explicit SpawnSetup(const WaitSignals& signals) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    ok_ = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
    const sigset_t defaults = signals.ChildDefaults();
    ok_ =
        ok_ && posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
        posix_spawnattr_setsigmask(&attributes_, &signals.mask()) == 0 &&
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  bool ok() const { return ok_; }
  // Starts `program` with `argv`; answers 0 or the errno of the start, the failed exec's too.
  int Spawn(pid_t& pid, const char* program, const std::vector<char*>& argv) const {
    return posix_spawn(&pid, program, &actions_, &attributes_, argv.data(), environ);
  }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  bool ok_ = false;
};

std::vector<char*> ArgumentVector(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  return argv;
}

class PosixChildLauncher : public ChildLauncher {
 public:
  ChildResult Run(const std::string& program, const std::vector<std::string>& arguments) override {
    // An embedded NUL would cut a word short at the system call; no such program exists.
    if (program.empty() || program.find('\0') != std::string::npos) {
      return {ChildOutcome::kNotFound, 0};
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // A script without a "#!" line is refused by the system as an executable format; a shell
    // runs such a file itself, and so does this launcher.
    std::vector<std::string> shellWords{"sh"};
    shellWords.insert(shellWords.end(), words.begin(), words.end());

    WaitSignals signals;
    SpawnSetup setup(signals);
    if (!setup.ok()) return {ChildOutcome::kOtherFailure, 0};
    pid_t pid = 0;
    int err = setup.Spawn(pid, program.c_str(), ArgumentVector(words));
    if (err == ENOEXEC) err = setup.Spawn(pid, kPosixShell, ArgumentVector(shellWords));
    if (err != 0) return StartFailure(err);

    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) return {ChildOutcome::kOtherFailure, 0};
    if (WIFEXITED(status)) return {ChildOutcome::kExited, WEXITSTATUS(status)};
    return {ChildOutcome::kOtherFailure, 0};
  }
};

ChildLauncher* g_launcher = nullptr;

}  // namespace

ChildLauncher& SystemChildLauncher() {
  static PosixChildLauncher launcher;
  return launcher;
}

ChildLauncher& CurrentChildLauncher() {
  return g_launcher != nullptr ? *g_launcher : SystemChildLauncher();
}

ScopedChildLauncher::ScopedChildLauncher(ChildLauncher& launcher) : previous_(g_launcher) {
  g_launcher = &launcher;
}

ScopedChildLauncher::~ScopedChildLauncher() { g_launcher = previous_; }

ChildResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  // Held open rather than remembered by name, so the engine returns to the very directory even
  // if it was renamed meanwhile. Close-on-exec keeps it out of the child.
  const int cwd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const ChildResult result = CurrentChildLauncher().Run(program, arguments);
  if (cwd >= 0) {
    // A failure leaves nothing better to do: the directory is still the engine's own, since no
    // child can change it.
    [[maybe_unused]] const int changed = fchdir(cwd);
    close(cwd);
  }
  return result;
}

CommandInterpreter CurrentInterpreter() {
  const std::optional<std::string> comspec = GetEnv("COMSPEC");
  if (!comspec || comspec->empty()) return {kPosixShell, "-c", true};
  const HostPath resolved = ResolveDosPath(*comspec);
  return {resolved.error == 0 ? resolved.path : std::string(), "/C", false};
}

ChildResult RunThroughInterpreter(const CommandInterpreter& interpreter,
                                  std::string_view commandText) {
  if (interpreter.program.empty()) return {ChildOutcome::kNotFound, 0};
  return RunChildProcess(interpreter.program, {interpreter.switchText, std::string(commandText)});
}

std::string InterpreterWord(const CommandInterpreter& interpreter, std::string_view hostPath) {
  if (!interpreter.posixShell) return std::string(hostPath);
  std::string word = "'";
  for (char c : hostPath) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  word += '\'';
  return word;
}

}  // namespace kivo
