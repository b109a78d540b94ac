#include "tests/support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace kivo::test {

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

template <typename Predicate>
bool PollUntil(std::chrono::milliseconds timeout, Predicate done) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::filesystem::path KivocfgProgram() {
  const char* dir = std::getenv("KIVO_BIN_DIR");
  if (dir == nullptr) throw std::runtime_error("KIVO_BIN_DIR is not set");
  return std::filesystem::path(dir) / "kivocfg";
}

std::string KivocfgCommand() { return ShellQuote(KivocfgProgram().string()); }

TmuxOptions KivocfgOptions(const std::filesystem::path& cwd,
                           std::map<std::string, std::string> env) {
  TmuxOptions options;
  options.command = KivocfgCommand();
  options.cwd = cwd;
  options.env = std::move(env);
  return options;
}

TmuxSession::TmuxSession(const TmuxOptions& options) {
  // The server's socket lies in a directory of ours, so it goes away with the session.
  socket_ = (status_.path() / "tmux.socket").string();

  // The pane gets the test's environment; TERM is set by tmux for its panes, so it and the
  // test's variables are set again in the command itself.
  std::string command = "TERM=" + ShellQuote(options.term) + "; export TERM; ";
  for (const auto& [name, value] : options.env) {
    command += name + "=" + ShellQuote(value) + "; export " + name + "; ";
  }
  // The shell notes the command's exit status (128 + the signal's number for a death by a
  // signal) in a file of ours: tmux may see the pane's terminal closed before it learns the
  // status of a process that ends at once.
  command +=
      options.command + "\necho \"$?\" > " + ShellQuote((status_.path() / "status").string());

  int code = -1;
  Tmux("start-server \\; set-option -g remain-on-exit on \\; new-session -d -s test -x " +
           std::to_string(options.columns) + " -y " + std::to_string(options.rows) + " -c " +
           ShellQuote(options.cwd.string()) + " " +
           ShellQuote("exec /bin/sh -c " + ShellQuote(command)),
       &code);
  started_ = code == 0;
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& arguments, int* exitCode) {
  // A UTF-8 client, so that capture-pane hands out the characters as they are shown.
  const std::string line = "LC_ALL=C.UTF-8 tmux -u -f /dev/null -S " + ShellQuote(socket_) + " " +
                           arguments + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) {
    if (exitCode != nullptr) *exitCode = -1;
    return {};
  }
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::string arguments = "send-keys -t test";
  for (const std::string& key : keys) arguments += " " + ShellQuote(key);
  Tmux(arguments);
}

void TmuxSession::SendText(const std::string& text) {
  Tmux("send-keys -t test -l " + ShellQuote(text));
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -t test -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxSession::Capture() {
  return SplitLines(Tmux("capture-pane -p -t test"));
}

std::vector<std::string> TmuxSession::CaptureWithAttributes() {
  return SplitLines(Tmux("capture-pane -p -e -t test"));
}

std::vector<std::string> TmuxSession::CaptureWithHistory() {
  return SplitLines(Tmux("capture-pane -p -S - -t test"));
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return PollUntil(timeout, [&] { return AnyLineHas(CaptureWithHistory(), text); });
}

bool TmuxSession::WaitForTextGone(const std::string& text, std::chrono::milliseconds timeout) {
  return PollUntil(timeout, [&] { return !AnyLineHas(Capture(), text); });
}

bool TmuxSession::PressAndWaitFor(const std::vector<std::string>& keys, const std::string& text) {
  SendKeys(keys);
  return WaitForText(text);
}

bool TmuxSession::PressAndWaitGone(const std::vector<std::string>& keys, const std::string& text) {
  SendKeys(keys);
  return WaitForTextGone(text);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  std::optional<int> code;
  PollUntil(timeout, [&] {
    // The status file is complete once it holds its line.
    std::ifstream in(status_.path() / "status");
    std::string line;
    if (!std::getline(in, line) || in.eof()) return false;
    code = std::atoi(line.c_str());
    return true;
  });
  return code;
}

std::string TmuxSession::Dump() {
  std::string text;
  for (const std::string& line : CaptureWithHistory()) text += line + "\n";
  return text;
}

}  // namespace kivo::test
