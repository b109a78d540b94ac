/*
 * Runs a built program as a child process and collects its exit code, output and dumped screen in
 * a KivoResult. RunKivo prepares the arguments and environment, forks, and lets the child redirect
 * its streams to files, clear fake-time leftovers, give up root if asked and then exec. The parent
 * meanwhile waits by polling, kills the child at the chosen moment or at the deadline, and reads
 * the files back once the child has been reaped. The remaining functions locate programs, look
 * into the dumped screen or phrase a test's verdict on the exit code.
 */
#include "tests/support/kivo_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/fake_time.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace kivo::test {

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadIfThere(const std::filesystem::path& file) {
  return std::filesystem::exists(file) ? ReadFileText(file) : std::string();
}

// Later steps override earlier ones: the inherited variables, the removals, the test's own
// settings, the dump file, then the fake-time variables. So `run.env` cannot redirect the screen
// dump. Without libfaketime FakeTimeVariables returns nothing and the child keeps the real clock.
std::vector<std::string> ChildEnvironment(const KivoRun& run, const std::string& dumpFile) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text(*entry);
    size_t eq = text.find('=');
    if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const char* name : {"TASK", "RA", "KIVO_DRIVES", "KIVO_SCREEN_DUMP"}) env.erase(name);
  for (const auto& [name, value] : run.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  env["KIVO_SCREEN_DUMP"] = dumpFile;
  if (!run.fakeTime.empty()) {
    for (const auto& [name, value] : FakeTimeVariables(run.fakeTime)) env[name] = value;
  }
  std::vector<std::string> list;
  for (const auto& [name, value] : env) list.push_back(name + "=" + value);
  return list;
}

}  // namespace

std::string KivoResult::TextAt(int column, int row) const {
  if (row < 1 || row > static_cast<int>(text.size())) return {};
  const std::string& line = text[row - 1];
  return column - 1 < static_cast<int>(line.size()) ? line.substr(column - 1) : std::string();
}

int KivoResult::AttributeAt(int column, int row) const {
  if (row < 1 || row > static_cast<int>(attributes.size())) return -1;
  const std::string& line = attributes[row - 1];
  // A cell takes two hex digits: column 3 needs a row of at least 6 characters and reads the two
  // at offset 4, so "1F" there gives 31.
  if (2 * column > static_cast<int>(line.size())) return -1;
  return std::stoi(line.substr(2 * (column - 1), 2), nullptr, 16);
}

std::filesystem::path KivoProgram(const std::string& name) {
  const char* dir = std::getenv("KIVO_BIN_DIR");
  if (dir == nullptr) throw std::runtime_error("KIVO_BIN_DIR is not set");
  return std::filesystem::path(dir) / name;
}

std::filesystem::path FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::filesystem::path candidate = std::filesystem::path(dir) / name;
    // An empty PATH entry is skipped rather than taken as the current directory.
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

testing::AssertionResult ExitedWith(const KivoResult& result, int exitCode) {
  if (result.exitCode == exitCode) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "kivo exited with " << result.exitCode << ", not "
                                     << exitCode << "; its standard error:\n"
                                     << result.err;
}

// Hands `tree` (every entry, the root included) to the unprivileged user.
void HandOver(const std::filesystem::path& tree) {
  auto give = [](const std::filesystem::path& path) {
    // lchown changes a symbolic link itself, so a link that leads out of the tree does not hand
    // over its target.
    if (lchown(path.c_str(), kUnprivilegedUid, kUnprivilegedUid) != 0) {
      throw std::runtime_error("cannot hand " + path.string() + " to the unprivileged user");
    }
  };
  give(tree);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) give(entry.path());
}

KivoResult RunKivo(const KivoRun& run) {
  TempDir outputs;
  const bool dropRoot = !run.unprivilegedTree.empty() && geteuid() == 0;
  if (dropRoot) {
    HandOver(run.unprivilegedTree);
    HandOver(outputs.path());  // the screen dump is written by the program
  }
  const std::filesystem::path outFile = outputs / "stdout", errFile = outputs / "stderr",
                              dumpFile = outputs / "screen";
  // Where missing peers are tolerated, the run goes on with the real clock instead.
  if (!run.fakeTime.empty() && LibFaketimePath().empty() && MissingPeersFail()) {
    throw std::runtime_error("libfaketime is not installed (scripts/setup installs it)");
  }
  std::vector<std::string> argv = {
      (run.program.empty() ? KivoProgram() : KivoProgram(run.program)).string()};
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  const std::vector<std::string> envList = ChildEnvironment(run, dumpFile.string());

  // These arrays point into the strings of `argv` and `envList`, which must stay unchanged until
  // the exec. Building them before the fork spares the child from allocating memory.
  std::vector<char*> argp, envp;
  for (const std::string& a : argv) argp.push_back(const_cast<char*>(a.c_str()));
  argp.push_back(nullptr);
  for (const std::string& e : envList) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output files are opened before the chdir, so their paths do not depend on `run.cwd`. A
    // relative KIVO_BIN_DIR, by contrast, is resolved from `run.cwd` at the exec. _exit skips the
    // exit handlers and stdio buffers copied from the test process.
    if (in < 0 || out < 0 || err < 0 || chdir(run.cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // While still root: /dev/shm is sticky, so a leftover of another owner could not be
    // removed once the child has become the unprivileged user.
    RemoveFakeTimeLeftoversOfThisPid();
    // The groups go before the user id, because after setuid the child would no longer have the
    // right to change them. Exit code 126 tells a failure here from the 127 of a failed setup or
    // exec.
    if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUid) != 0 ||
                     setuid(kUnprivilegedUid) != 0)) {
      _exit(126);
    }
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }

  KivoResult result;
  int status = 0;
  const auto started = std::chrono::steady_clock::now();
  // Counted on the test's own clock, which the child's fake time does not affect.
  const auto deadline = started + std::chrono::seconds(60);
  bool ended = false;
  if (run.killAfter) {
    std::this_thread::sleep_until(started + *run.killAfter);
    // A program that finished before the chosen moment is reaped here and keeps its real exit
    // code, with `killed` false. Otherwise the blocking waitpid after SIGKILL reaps it. Either way
    // `ended` is true and the polling loop below is skipped.
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.killed = ended = true;
    }
  }
  while (!ended) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      // Marks the timeout, so that the exit code stays -1 while `killed` stays false, which sets
      // it apart from a kill the test asked for.
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1 && !result.killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadIfThere(outFile);
  result.err = ReadIfThere(errFile);
  if (std::filesystem::exists(dumpFile)) {
    std::vector<std::string> lines = ReadLines(dumpFile);
    // A complete dump is 25 rows of text followed by 25 rows of attributes. With another number of
    // lines, as when a kill cuts the writing short, the screen is left empty and `hasScreen`
    // false.
    if (lines.size() == 50) {
      result.text.assign(lines.begin(), lines.begin() + 25);
      result.attributes.assign(lines.begin() + 25, lines.end());
      result.hasScreen = true;
    }
  }
  return result;
}

}  // namespace kivo::test
