// Several nodes at once against the same runs one after another, on one installation:
//
//   8 nodes, 50 callers each: every caller's session (a lost carrier) is appended to his
//   node's RemoteAccess log and the node's `kivo` run follows, posting a report and a user
//   message into the Hudson base;
//
//   "together": the 8 nodes each run their 50 calls from a thread of their own, so the runs
//   meet at the installation's run lock; "one after another": the same 400 runs in turn.
//
// The ratio together / one after another is what the lock costs: it should stay near 1 (the
// runs are serialised either way; together they also overlap their start-up).
//
//   multinode_bench [callers-per-node] [rounds]     (defaults 50, 3)
//
// Each figure is the median of the rounds; the sides run in turns, each on a fresh
// installation, and each side's base is checked for all 2 x 400 messages.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/engine_environment.h"
#include "tools/hudson_reader.h"
#include "tools/ra_log_builder.h"
#include "tools/users_builder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kNodes = 8;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "multinode_bench: %s\n", what.c_str());
  std::exit(1);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

fs::path EngineProgram() {
  if (const char* dir = std::getenv("KIVO_BIN_DIR"); dir != nullptr && *dir != '\0') {
    return fs::path(dir) / "kivo";
  }
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) Fail("cannot find the engine: set KIVO_BIN_DIR");
  return self.parent_path().parent_path() / "bin" / "kivo";
}

std::string CallerName(int node, int call) {
  return "Caller " + std::to_string(node) + "-" + std::to_string(call);
}

// A sample installation of 8 nodes; drive C: is its root, the engine's directory C:\KIVO.
class Installation {
 public:
  explicit Installation(int callsPerNode) {
    fs::create_directories(work() / "TPL");
    fs::create_directories(root_ / "RA" / "MSGBASE");
    kivo::ConfigBuilder config;
    config.systemName("Bench BBS").sysopName("Sam Sysop").raPath("C:\\RA");
    config.templateDir("C:\\KIVO\\TPL\\");
    config.sysopMessage(kivo::ConfigKind::kCarrierDrop, 1, "H001", "REPORT.MSG")
        .userMessage(kivo::ConfigKind::kCarrierDrop, 1, "H002", "USER.MSG");
    config.WriteTo(work());
    kivo::test::WriteFileText(work() / "TPL" / "REPORT.MSG", "%USERNAME% dropped carrier\r\n");
    kivo::test::WriteFileText(work() / "TPL" / "USER.MSG", "Hello %USERFIRST%\r\n");
    kivo::ConfigRaBuilder()
        .msgBasePath("C:\\RA\\MSGBASE\\")
        .fileAttachPath("C:\\RA\\")
        .logFileName("C:\\RA\\NODE*N.LOG")
        .WriteTo(root_ / "RA");
    kivo::UsersBuilder users;
    for (int node = 1; node <= kNodes; ++node) {
      for (int call = 0; call < callsPerNode; ++call) users.Add(CallerName(node, call));
    }
    users.WriteTo(root_ / "RA" / "MSGBASE" / "USERS.BBS");
    for (int node = 1; node <= kNodes; ++node) {
      std::vector<std::string> env = kivo::NodeOneEnvironment(root_.path());
      for (std::string& entry : env) {
        if (entry.rfind("TASK=", 0) == 0) entry = "TASK=" + std::to_string(node);
      }
      environments_.push_back(env);
    }
  }

  fs::path work() const { return root_ / "KIVO"; }

  // Appends the call's session to the node's log and runs the node's engine on it.
  void Call(int node, int call) const {
    kivo::RaLogBuilder log(0);
    log.At(20, 12, 10 + call / 60, call % 60, node).Session(CallerName(node, call)).LostCarrier();
    log.AppendTo(root_ / "RA" / ("NODE" + std::to_string(node) + ".LOG"));
    Run(environments_[static_cast<size_t>(node - 1)]);
  }

  size_t Posted() const {
    const kivo::readers::HudsonBase base = kivo::readers::ReadHudsonBase(root_ / "RA" / "MSGBASE");
    if (!base.consistent()) Fail("the base is inconsistent:\n" + base.ProblemsText());
    return base.messages.size();
  }

 private:
  void Run(const std::vector<std::string>& env) const {
    std::vector<char*> envp;
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const std::string program = EngineProgram().string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work().c_str());
    pid_t pid = -1;
    int status = 0;
    const bool ok = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) == 0 &&
                    waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!ok) Fail("a run of " + program + " failed");
  }

  kivo::test::TempDir root_;
  std::vector<std::vector<std::string>> environments_;
};

double TimeSide(int callsPerNode, bool together) {
  Installation bbs(callsPerNode);
  const auto start = Clock::now();
  if (together) {
    std::vector<std::thread> nodes;
    for (int node = 1; node <= kNodes; ++node) {
      nodes.emplace_back([&bbs, node, callsPerNode] {
        for (int call = 0; call < callsPerNode; ++call) bbs.Call(node, call);
      });
    }
    for (std::thread& node : nodes) node.join();
  } else {
    for (int call = 0; call < callsPerNode; ++call) {
      for (int node = 1; node <= kNodes; ++node) bbs.Call(node, call);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const size_t expected = static_cast<size_t>(2 * kNodes * callsPerNode);
  if (bbs.Posted() != expected) {
    Fail("posted " + std::to_string(bbs.Posted()) + " messages, not " + std::to_string(expected));
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int callsPerNode = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (access(EngineProgram().c_str(), X_OK) != 0) Fail("the engine is not built");

  std::vector<double> together, oneByOne;
  for (int round = 0; round < rounds; ++round) {
    oneByOne.push_back(TimeSide(callsPerNode, false));
    together.push_back(TimeSide(callsPerNode, true));
  }
  const double t = Median(together), s = Median(oneByOne);
  const int runs = kNodes * callsPerNode;
  std::printf("%d nodes x %d callers, one after another: %9.3f s (%.2f ms a run)\n", kNodes,
              callsPerNode, s, s * 1e3 / runs);
  std::printf("%d nodes x %d callers, all nodes at once:  %9.3f s (%.2f ms a run)\n", kNodes,
              callsPerNode, t, t * 1e3 / runs);
  std::printf("ratio at once / one after another:           %9.3f   (the lock's cost; ~1)\n",
              t / s);
  return 0;
}
