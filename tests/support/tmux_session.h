// Running a full-screen program in a real terminal for tests: a tmux server of its own (a
// socket in a temporary directory, no configuration file) with one detached pane of a given size,
// terminal type, directory and environment. Keys go in with send-keys, the screen comes out with
// capture-pane; waits poll the pane with a bounded timeout, never a fixed sleep. The pane
// stays after the program ends, so its exit code and last screen can be read. The server is
// killed when the object goes away.
//
//   TmuxSession tmux(KivocfgOptions(dir.path(), {{"KIVO_DRIVES", "C=" + dir.path().string()}}));
//   ASSERT_TRUE(tmux.WaitForText("System"));
//   ASSERT_TRUE(tmux.PressAndWaitFor({"F10", "Right", "Enter"}, "Msgs setup...")) << tmux.Dump();
//   EXPECT_EQ(tmux.WaitForExit(), 0);
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kivo::test {

inline constexpr std::chrono::milliseconds kTmuxWait{10000};

struct TmuxOptions {
  // A command line for /bin/sh, run in the pane (quote its words with ShellQuote). The pane
  // stays when it ends.
  std::string command;
  std::filesystem::path cwd;
  std::string term = "xterm-256color";
  // Set for the command, on top of the test's own environment.
  std::map<std::string, std::string> env;
  int columns = 80;
  int rows = 25;
};

class TmuxSession {
 public:
  explicit TmuxSession(const TmuxOptions& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether the server and the pane were started.
  bool started() const { return started_; }

  // Sends tmux key names ("F10", "Enter", "M-x", "Escape", "Up", "a").
  void SendKeys(const std::vector<std::string>& keys);
  // Sends text as typed, character by character.
  void SendText(const std::string& text);
  // Resizes the pane's window.
  void Resize(int columns, int rows);

  // The pane's rows as text (UTF-8), trailing blanks removed.
  std::vector<std::string> Capture();
  // The rows that scrolled out of the pane (at the top) and the pane's rows.
  std::vector<std::string> CaptureWithHistory();
  // The pane's rows with the escape sequences of their colours and attributes.
  std::vector<std::string> CaptureWithAttributes();
  // Polls the pane and the rows that scrolled out of it until a row contains `text`; false
  // when the time is up.
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = kTmuxWait);
  // Polls until no row of the pane contains `text`.
  bool WaitForTextGone(const std::string& text, std::chrono::milliseconds timeout = kTmuxWait);
  // Sends `keys`, then waits as WaitForText or WaitForTextGone does.
  [[nodiscard]] bool PressAndWaitFor(const std::vector<std::string>& keys, const std::string& text);
  [[nodiscard]] bool PressAndWaitGone(const std::vector<std::string>& keys,
                                      const std::string& text);

  // Polls until the pane's command has ended; its exit code (128 + the signal's number when a
  // signal ended it), or nullopt when the time is up.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kTmuxWait);

  // The pane with its history as one text, for failure messages.
  std::string Dump();

 private:
  std::string Tmux(const std::string& arguments, int* exitCode = nullptr);

  TempDir status_;  // the exit status and the server's socket
  std::string socket_;
  bool started_ = false;
};

// `word` quoted for /bin/sh.
std::string ShellQuote(const std::string& word);

// The built kivocfg (KIVO_BIN_DIR/kivocfg), and the same quoted for the shell.
std::filesystem::path KivocfgProgram();
std::string KivocfgCommand();
// A pane of 80 x 25 that runs the built kivocfg in `cwd`, with `env` set for it.
TmuxOptions KivocfgOptions(const std::filesystem::path& cwd,
                           std::map<std::string, std::string> env = {});

}  // namespace kivo::test
