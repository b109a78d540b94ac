// Running the built `kivo` from a test: in a directory of the test's, with the environment the
// test names, under libfaketime when it is installed (preloaded, see fake_time.h, so that the
// date is the test's and the 8-second pause of a fatal error passes in a few milliseconds),
// and with the engine's screen dumped through KIVO_SCREEN_DUMP.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kivo::test {

// The moment every run starts at, and the speed of its clock.
inline constexpr const char* kFakeStart = "@2026-12-05 10:00:00 x1000";

struct KivoRun {
  std::filesystem::path cwd;
  // Variables to set (a value) or unset (nullopt) on top of the test's own environment, from
  // which TASK, RA, KIVO_DRIVES and KIVO_SCREEN_DUMP are always removed first.
  std::map<std::string, std::optional<std::string>> env;
  std::vector<std::string> args;
  std::string fakeTime = kFakeStart;  // empty: the real clock
  // The program run: empty for the built `kivo`, else a built program named in KIVO_BIN_DIR
  // ("kivoupd", "kivocfg").
  std::string program = {};
  // Where file modes must bind the program: a test running as root (which ignores them, as in
  // CI) hands this tree to the unprivileged user kUnprivilegedUid (chown -R) and runs the
  // program as that user; a test running as another user runs it as itself, whose own modes
  // bind it already. Empty: the program runs as the test's user.
  std::filesystem::path unprivilegedTree = {};
  // Kills the program with SIGKILL this long after its start when it still runs, as a power
  // cut or a kill would stop it (crash tests choose the moment).
  std::optional<std::chrono::microseconds> killAfter = {};
};

// The user (and group) an unprivileged run takes when the test runs as root: nobody.
inline constexpr unsigned kUnprivilegedUid = 65534;

struct KivoResult {
  int exitCode = -1;                    // -1 when the program did not end by itself
  std::string out;                      // standard output
  std::string err;                      // standard error
  std::vector<std::string> text;        // the screen's 25 rows, code page 437
  std::vector<std::string> attributes;  // 25 rows of two hex digits a cell
  bool hasScreen = false;               // the dump was written
  bool killed = false;                  // killAfter struck before the program ended

  // The text of a row from a column on (both 1-based); "" past the row's end.
  std::string TextAt(int column, int row) const;
  // The attribute byte of a cell.
  int AttributeAt(int column, int row) const;
};

// The built program (KIVO_BIN_DIR/kivo), or another one of KIVO_BIN_DIR.
std::filesystem::path KivoProgram(const std::string& name = "kivo");

KivoResult RunKivo(const KivoRun& run);

// Succeeds when the run ended with `exitCode`; otherwise fails with the code it ended with and
// its standard error, so that the failure can be read from the test's output:
//   ASSERT_TRUE(ExitedWith(RunKivo(run), 0));
testing::AssertionResult ExitedWith(const KivoResult& result, int exitCode);

// The first program named `name` on PATH, or empty.
std::filesystem::path FindOnPath(const std::string& name);

}  // namespace kivo::test
