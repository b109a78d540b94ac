// The built kivocfg in a real terminal: what it does to KIVO.CFG and KIVO.$$$ while other
// programs look at them, bad files, and the terminal given back on every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/editor_shell/editor_files.h"
#include "tests/editor_shell/kivocfg_pane.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> EditedImage() {
  std::vector<uint8_t> image = ConfigImage(true);
  // Only one byte changes, so the edited image has the same size as the one it was made from.
  image[0] = 10;  // the system name, one character shorter
  return image;
}

// A file that cannot be opened gives an empty vector instead of a test failure, so the reader
// thread counts a missing KIVO.CFG as a bad read.
std::vector<uint8_t> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(KivocfgFiles, ReadersNeverSeeAPartOfKivoCfgWhileItIsSaved) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  TmuxSession tmux(KivocfgPane(KivocfgCommand(), dir.path()));
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();
  const std::vector<uint8_t> before = ConfigImage(true);
  const std::vector<uint8_t> after = EditedImage();
  // Written only after the menu is up, because the editor makes its own KIVO.$$$ when it starts.
  WriteFileBytes(dir / "KIVO.$$$", after);  // as a form leaves its edit

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!stop) {
      const std::vector<uint8_t> seen = ReadWhole(dir / "KIVO.CFG");
      // The two images differ in a single byte, so a half-written file shows mainly by being too
      // short.
      if (seen != before && seen != after) ++bad;
      ++reads;
    }
  });
  for (int round = 0; round < 4; ++round) {
    tmux.SendKeys(std::vector<std::string>(10, "F2"));
  }
  // The about box opens only after every F2 before it was handled.
  tmux.SendKeys({"M-=", "Enter"});
  // The result is kept and asserted only after the join: a failing ASSERT returns from the test,
  // and destroying a thread that is still joinable would end the whole test program.
  const bool allSaved = tmux.WaitForText("KIVO v1.31+");
  stop = true;
  reader.join();
  ASSERT_TRUE(allSaved) << tmux.Dump();
  EXPECT_EQ(bad, 0);
  // Without one completed read the count of bad ones would prove nothing.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), after);

  tmux.SendKeys({"Escape", "M-x"});
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Dump();
  EXPECT_FALSE(fs::exists(dir / "KIVO.$$$"));
}

TEST(KivocfgFiles, ASecondEditorInTheDirectoryIsRefusedAndChangesNothing) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  TmuxSession first(KivocfgPane(KivocfgCommand(), dir.path()));
  ASSERT_TRUE(first.WaitForText("F10 Menu")) << first.Dump();
  WriteFileBytes(dir / "KIVO.$$$", EditedImage());  // the first editor's unsaved edit

  TmuxSession second(KivocfgPane(KivocfgCommand(), dir.path()));
  // The second editor has to end by itself, as no key is sent to it.
  EXPECT_EQ(second.WaitForExit(), 75) << second.Dump();
  EXPECT_TRUE(second.WaitForText("another kivocfg is editing")) << second.Dump();
  // The refusal must come before the second editor makes its own working copy, which would replace
  // the first one's edit.
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.$$$"), EditedImage());
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(true));

  // The first one still has its edit and asks about it.
  first.SendKeys({"M-x"});
  ASSERT_TRUE(first.WaitForText("Save Data YES/no?")) << first.Dump();
  first.SendKeys({"n"});
  EXPECT_EQ(first.WaitForExit(), 0) << first.Dump();
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(true));
}

TEST(KivocfgFiles, BadFilesEndWithTheRunTimeErrorAndTheTerminalAsItWas) {
  struct Case {
    const char* name;
    // The number is expected both as the exit code and in the "Runtime error" message; 100 also
    // selects the way the bad file is made below.
    int code;
  };
  const Case cases[] = {{"a short KIVO.CFG", 100},
                        {"a KIVO.CFG that is a directory", 5},
                        {"a directory where KIVO.$$$ cannot be made", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The editor may run as another user below, and that user must be able to pass through this
    // outer directory to reach `bbs`.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path bbs = dir / "bbs";
    fs::create_directory(bbs);
    std::string editor = KivocfgCommand();
    std::vector<uint8_t> config = ConfigImage(true);
    if (c.code == 100) {
      // The vector itself is cut, so the comparison at the end expects the short file back
      // unchanged.
      config.resize(1000);
      WriteFileBytes(bbs / "KIVO.CFG", config);
    } else if (std::string(c.name).find("is a directory") != std::string::npos) {
      fs::create_directory(bbs / "KIVO.CFG");
    } else {
      WriteFileBytes(bbs / "KIVO.CFG", config);
      fs::permissions(bbs, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
      // The superuser may write anywhere: the editor then runs as nobody.
      if (geteuid() == 0) editor = "setpriv --reuid=65534 --regid=65534 --clear-groups " + editor;
    }
    TmuxSession tmux(KivocfgPane(WithModesKept(editor), bbs));
    ExpectTerminalGivenBack(tmux, bbs, std::to_string(c.code));
    EXPECT_TRUE(tmux.WaitForText("Runtime error " + std::to_string(c.code))) << tmux.Dump();
    // In the case where KIVO.CFG is a directory there are no bytes to compare.
    if (fs::is_regular_file(bbs / "KIVO.CFG")) {
      EXPECT_EQ(ReadFileBytes(bbs / "KIVO.CFG"), config);
    }
    // Write permission is needed again for the entries of `bbs` to be deleted when the temporary
    // directory goes.
    fs::permissions(bbs, fs::perms::owner_all);
  }
}

TEST(KivocfgFiles, ARunTimeErrorWhileEditingGivesTheTerminalBackFirst) {
  TempDir dir;
  WriteConfig(dir.path(), true);
  TmuxSession tmux(KivocfgPane(WithModesKept(KivocfgCommand()), dir.path()));
  ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();
  // Taking the working copy away from under the running editor makes the next F2 fail, here with
  // error 2.
  fs::remove(dir / "KIVO.$$$");
  tmux.SendKeys({"F2"});
  ExpectTerminalGivenBack(tmux, dir.path(), "2");
  EXPECT_TRUE(tmux.WaitForText("Runtime error 2")) << tmux.Dump();
  EXPECT_FALSE(tmux.WaitForText("F10 Menu", std::chrono::milliseconds(0)));
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(true));
}

TEST(KivocfgFiles, TerminalsThatCannotHoldTheScreenAreRefusedBeforeAnyFile) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    // No KIVO.CFG is put here first, so the directory would show even a file that the editor
    // created before it refused.
    TmuxSession tmux(KivocfgPane(KivocfgCommand(), dir.path(), term));
    EXPECT_EQ(tmux.WaitForExit(), 1) << tmux.Dump();
    EXPECT_TRUE(tmux.WaitForText("kivocfg: the terminal")) << tmux.Dump();
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(KivocfgFiles, SignalsGiveTheTerminalBack) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    WriteConfig(dir.path(), true);
    // The inner shell writes its own process number and then replaces itself with kivocfg through
    // exec, which keeps that number. The escaped dollar signs matter: inside double quotes the
    // outer shell would otherwise put in its own number.
    const std::string editor = "sh -c \"echo \\$\\$ > kivocfg.pid; exec " + KivocfgCommand() + "\"";
    TmuxSession tmux(KivocfgPane(WithModesKept(editor), dir.path()));
    ASSERT_TRUE(tmux.WaitForText("F10 Menu")) << tmux.Dump();
    // The file is complete by now, because it was written before the exec and the menu is already
    // on the screen.
    const pid_t pid = static_cast<pid_t>(std::stoi(ReadFileText(dir / "kivocfg.pid")));
    ASSERT_EQ(kill(pid, signal), 0);
    // A shell reports a program ended by a signal as 128 plus the signal's number, so SIGTERM, 15,
    // is expected as 143.
    ExpectTerminalGivenBack(tmux, dir.path(), std::to_string(128 + signal));
    EXPECT_FALSE(tmux.WaitForText("F10 Menu", std::chrono::milliseconds(0))) << tmux.Dump();
  }
}

}  // namespace
}  // namespace kivo::test
