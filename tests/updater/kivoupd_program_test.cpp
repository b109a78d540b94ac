// The built kivoupd, run as the sysop runs it: in a directory with the files, output to a file
// (no terminal) or inside tmux (a real terminal). The 5-second pauses run under libfaketime's
// speed factor (preloaded, see tests/support/fake_time.h), so they take a few milliseconds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_time.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/previous_config_builder.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

// The directory of the built programs: KIVO_BIN_DIR as ctest sets it, else bin/ beside the
// directory of this test program.
fs::path BinDir() {
  if (const char* dir = std::getenv("KIVO_BIN_DIR")) return dir;
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
}

// The program found on PATH, or nothing.
std::optional<fs::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

fs::path Updater() { return BinDir() / "kivoupd"; }

// The time the updater runs at, its pauses sped up a thousandfold (`speed` times when given);
// without libfaketime it runs on the real clock.
std::string FakeTime(const std::string& speed = "x1000") { return "@2026-12-20 10:00:00 " + speed; }

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs kivoupd in `dir` under libfaketime at FakeTime(), with standard output and error going
// to files; `fileSizeLimit` bounds the size of any file the program writes (what a full disk
// does to a write).
Outcome RunUpdaterIn(const fs::path& dir, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const std::vector<std::pair<std::string, std::string>> fakeTime =
      test::FakeTimeVariables(FakeTime());
  const std::string updater = Updater().string();
  test::TempDir capture;
  const fs::path outFile = capture / "stdout";
  const fs::path errFile = capture / "stderr";
  // Nothing buffered may be written twice, once by the child.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) {
      _exit(126);
    }
    if (fileSizeLimit) {
      // A write past the limit then fails with EFBIG instead of killing the program.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{*fileSizeLimit, *fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const auto& [name, value] : fakeTime) setenv(name.c_str(), value.c_str(), 1);
    test::RemoveFakeTimeLeftoversOfThisPid();
    execl(updater.c_str(), updater.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = test::ReadFileText(outFile);
  outcome.err = test::ReadFileText(errFile);
  return outcome;
}

// `text` quoted for the shell.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The files of the directory, less the run lock file, which the updater makes when missing and
// which stays by design.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != "KIVO.LCK") names.insert(entry.path().filename());
  }
  return names;
}

const std::vector<uint8_t> kStateBytes(2504, 0x3A);

class KivoupdProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(BinDir() / "kivoupd")) << "kivoupd is not built in " << BinDir();
    builder_.garbageBehindStrings();
  }

  void WriteFixture() {
    builder_.WriteTo(dir_.path());
    test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);
    original_ = test::ReadFileBytes(dir_ / "KIVO.CFG");
  }

  test::TempDir dir_;
  PreviousConfigBuilder builder_;
  std::vector<uint8_t> original_;
};

TEST_F(KivoupdProgram, ConvertsDeletesTheStateFileAndPrintsTheMessageAsPlainText) {
  WriteFixture();
  const Outcome first = RunUpdaterIn(dir_.path());
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "INFORMATION -  Update Successfull !!!!!\n");
  EXPECT_EQ(first.err, "");
  const std::vector<uint8_t> converted = test::ReadFileBytes(dir_ / "KIVO.CFG");
  EXPECT_EQ(converted.size(), 82889u);
  EXPECT_EQ(converted, builder_.Expected().Image());
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"KIVO.CFG"});

  // Run again on the converted file, with a new KIVO.DAT from the engine beside it.
  test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);
  const Outcome second = RunUpdaterIn(dir_.path());
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out,
            "**** WARNING  Incorrect Version.......Aborting!!!!!   WARNING ****\n"
            "KIVO.CFG is already in the current layout: nothing to convert.\n");
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), converted);
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.DAT"), kStateBytes);
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"KIVO.CFG", "KIVO.DAT"}));
}

TEST_F(KivoupdProgram, AMissingConfigurationIsReportedAndNothingIsCreated) {
  test::WriteFileBytes(dir_ / "KIVO.DAT", kStateBytes);
  const Outcome outcome = RunUpdaterIn(dir_.path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "**** WARNING  KIVO.CFG Not Found......Aborting!!!!!   WARNING ****\n");
  EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"KIVO.DAT"});
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.DAT"), kStateBytes);
}

TEST_F(KivoupdProgram, AWriteThatFailsLeavesBothFilesAndReportsTheRuntimeError) {
  WriteFixture();
  // Room for the old file, not for the new one.
  const Outcome outcome = RunUpdaterIn(dir_.path(), rlim_t{81920});
  EXPECT_EQ(outcome.exitCode, 101) << outcome.err;
  EXPECT_NE(outcome.err.find("Runtime error 101"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out, "") << "no success screen";
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), original_);
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.DAT"), kStateBytes);
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"KIVO.CFG", "KIVO.DAT"}));
}

// tmux, with a private server on a socket in the test's directory.
class Tmux {
 public:
  explicit Tmux(const fs::path& socket) : socket_(socket.string()) {}
  ~Tmux() { (void)Run({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Runs a tmux command; answers its standard output, or nothing when it failed.
  std::optional<std::string> Run(const std::vector<std::string>& args) const {
    std::string command = "tmux -S " + Quoted(socket_);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
  }

 private:
  std::string socket_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(KivoupdProgram, OnATerminalTheSuccessScreenShowsAtRow10Column5WithTheCursorHidden) {
  if (!FindOnPath("tmux")) {
    const char* why = "tmux is not installed; the terminal test needs it";
    if (test::MissingPeersFail()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  WriteFixture();
  test::TempDir control;
  const fs::path done = control / "done";
  // The exit code goes into a file of another name first and is then renamed, so that the
  // test never reads a marker that exists but is still empty.
  const fs::path writing = control / "done.tmp";
  // Sped up only fivefold, so the screen stays up for about a second to be captured.
  const std::string shell = "cd " + Quoted(dir_.path().string()) + " && " +
                            test::FakeTimeShellPrefix(FakeTime("x5")) + Quoted(Updater().string()) +
                            "; echo $? > " + Quoted(writing.string()) + " && mv " +
                            Quoted(writing.string()) + " " + Quoted(done.string()) + "; sleep 30";

  Tmux tmux(control / "tmux.sock");
  ASSERT_TRUE(tmux.Run({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", shell}))
      << "tmux could not start a session";

  std::optional<std::string> seen;
  std::string cursorWhileShown;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && !fs::exists(done)) {
    std::optional<std::string> pane = tmux.Run({"capture-pane", "-p"});
    std::vector<std::string> rows = pane ? Lines(*pane) : std::vector<std::string>{};
    if (rows.size() >= 10 && rows[9].find("INFORMATION") != std::string::npos) {
      seen = rows[9];
      cursorWhileShown = tmux.Run({"display-message", "-p", "#{cursor_flag}"}).value_or("?");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  while (std::chrono::steady_clock::now() < deadline && !fs::exists(done)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(fs::exists(done)) << "kivoupd did not finish in the terminal";
  EXPECT_EQ(test::ReadFileText(done), "0\n");

  ASSERT_TRUE(seen) << "the success screen was never on the terminal";
  EXPECT_EQ(*seen, "    INFORMATION -  Update Successfull !!!!!");
  EXPECT_EQ(cursorWhileShown, "0\n") << "the cursor is hidden while the screen is shown";
  EXPECT_EQ(tmux.Run({"display-message", "-p", "#{cursor_flag}"}), "1\n")
      << "the cursor is back afterwards";
  EXPECT_EQ(test::ReadFileBytes(dir_ / "KIVO.CFG"), builder_.Expected().Image());
  EXPECT_FALSE(fs::exists(dir_ / "KIVO.DAT"));
}

}  // namespace
}  // namespace kivo
