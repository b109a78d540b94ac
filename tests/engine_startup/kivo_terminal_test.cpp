// `kivo` on a real terminal: run inside tmux, the screen it leaves is read back with
// capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine_startup/sample_bbs.h"
#include "tests/support/kivo_run.h"
#include "tests/support/peer_harness.h"

namespace kivo::test {
namespace {

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A tmux server of the test's own, stopped when the test ends.
class Tmux {
 public:
  Tmux() : socket_("kivo-test-" + std::to_string(getpid())) {}
  ~Tmux() { (void)std::system((Base() + " kill-server 2>/dev/null").c_str()); }
  std::string Base() const { return "tmux -L " + socket_; }

 private:
  std::string socket_;
};

TEST(KivoTerminal, StatusBoxStandsOnTheScreenAfterTheRun) {
  const std::filesystem::path tmux = FindOnPath("tmux");
  if (tmux.empty()) {
    const char* why = "tmux is not installed (scripts/setup installs it)";
    if (MissingPeersFail()) FAIL() << why;
    GTEST_SKIP() << why;
  }
  SampleBbs bbs;
  Tmux server;
  const std::string command = "env -u TASK -u RA -u KIVO_DRIVES -u KIVO_SCREEN_DUMP " +
                              KivoProgram().string() + "; echo KIVO-EXIT=$?; sleep 60";
  ASSERT_EQ(std::system((server.Base() + " new-session -d -x 80 -y 25 -c '" + bbs.work().string() +
                         "' '" + command + "'")
                            .c_str()),
            0);

  std::string screen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (screen.find("KIVO-EXIT=") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    screen = Output(server.Base() + " capture-pane -p");
  }
  const std::vector<std::string> rows = Lines(screen);
  ASSERT_GE(rows.size(), 15u) << screen;
  EXPECT_EQ(rows[2].substr(0, 11), "KIVO v1.31+");
  EXPECT_EQ(rows[3], "\u2502");
  EXPECT_EQ(rows[4], "\u251c\u2500Action\u2500\u00bb");
  EXPECT_EQ(rows[5], "\u2514\u2500Result\u2500\u00bb  No users found in RA Logfile.");
  // The screen is left standing; the shell goes on below the cursor row of the engine (14).
  EXPECT_EQ(rows[14], "KIVO-EXIT=0");

  // The colours: the labels in white, the result in light green.
  const std::vector<std::string> coloured = Lines(Output(server.Base() + " capture-pane -p -e"));
  ASSERT_GE(coloured.size(), 6u);
  EXPECT_NE(coloured[5].find("\x1b[97m\u2514\u2500Result"), std::string::npos) << coloured[5];
  EXPECT_NE(coloured[5].find("\x1b[92mNo users found in RA Logfile."), std::string::npos)
      << coloured[5];
}

}  // namespace
}  // namespace kivo::test
