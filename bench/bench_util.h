// What the benchmarks share: timing and medians, the sides of a comparison measured in turns,
// the built engine and other programs run as children, a directory in memory, and the ratio
// lines they print.
//
// Every benchmark compares KIVO against a peer program or a floor measured in the same run: the
// sides run in alternation, round after round, so that a change of the machine's load meets
// all sides alike, and each figure is the median of the rounds.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace kivo::bench {

using Clock = std::chrono::steady_clock;

// Ends the benchmark with "<program>: <what>" on standard error.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The wall time of `body`, in seconds.
inline double SecondsOf(const std::function<void()>& body) {
  const auto start = Clock::now();
  body();
  return Seconds(Clock::now() - start);
}

// Runs each side once a round, in turns, for `rounds` rounds, and answers for each side what
// it answered in every round (a time, a rate: whatever the side measures). With `warmUp`, one
// round that is not counted comes first, so that every side finds the files in the page cache.
inline std::vector<std::vector<double>> InTurns(int rounds,
                                                const std::vector<std::function<double()>>& sides,
                                                bool warmUp = true) {
  if (warmUp) {
    for (const auto& side : sides) (void)side();
  }
  std::vector<std::vector<double>> figures(sides.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < sides.size(); ++i) figures[i].push_back(sides[i]());
  }
  return figures;
}

// The median over the rounds of a / b, round by round.
inline double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

// The built engine: KIVO_BIN_DIR/kivo, or bin/kivo of the build directory this program lies in.
inline std::filesystem::path EngineProgram() {
  if (const char* dir = std::getenv("KIVO_BIN_DIR"); dir != nullptr && *dir != '\0') {
    return std::filesystem::path(dir) / "kivo";
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) Fail("cannot find the engine: set KIVO_BIN_DIR");
  return self.parent_path().parent_path() / "bin" / "kivo";
}

// The environment as a list for Spawn, from "NAME=value" entries.
class Environment {
 public:
  explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {
    for (std::string& e : entries_) pointers_.push_back(e.data());
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

// Runs `argv` (looked up along PATH) with `envp` (this process's environment when null), in
// `cwd` (the current directory when empty), with standard input, output and error on
// /dev/null; fails the benchmark unless it exits with 0.
inline void Spawn(const std::vector<std::string>& argv, char** envp = nullptr,
                  const std::filesystem::path& cwd = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int status = 0;
  const bool ok = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(),
                               envp != nullptr ? envp : environ) == 0 &&
                  waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!ok) Fail(argv[0] + " failed");
}

// A directory on a file system that keeps its files in memory (tmpfs), where commits to disk
// cost next to nothing and what remains is the programs' own work: /dev/shm when it is one.
inline std::optional<std::filesystem::path> MemoryDirectory() {
  constexpr long kTmpfsMagic = 0x01021994;
  struct statfs fs {};
  if (statfs("/dev/shm", &fs) != 0 || static_cast<long>(fs.f_type) != kTmpfsMagic) {
    return std::nullopt;
  }
  return std::filesystem::path("/dev/shm");
}

// "  <label> <ratio>   (target at least|at most <target>)" and whether the target is met.
inline void PrintRatio(const std::string& label, double ratio, double target, bool atLeast) {
  const bool met = atLeast ? ratio >= target : ratio <= target;
  std::printf("  %-44s %8.3f   (target %s %.2g: %s)\n", label.c_str(), ratio,
              atLeast ? "at least" : "at most", target, met ? "met" : "NOT met");
}

}  // namespace kivo::bench
