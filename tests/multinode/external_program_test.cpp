// A scheduled external program of one node's daily pass does not hold up the other nodes: the
// run lets the installation's lock go while the program runs, and the counters that another
// node's run changed meanwhile are read back, not overwritten, when it goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/multinode/node_bbs.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Waits (bounded) until `file` exists.
bool AppearsSoon(const fs::path& file) {
  for (int i = 0; i < 3000 && !fs::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fs::exists(file);
}

TEST(NodesAtOnce, AnExternalProgramOfOneNodeDoesNotHoldUpTheOthers) {
  NodeBbs nodes(2);
  EventBbs& bbs = nodes.bbs();
  const fs::path bin = bbs.root() / "BIN";
  fs::create_directories(bin);
  // The program says it started, waits for the test's go (at most 30 s) and says it is done.
  const fs::path started = bbs.root() / "started", go = bbs.root() / "go",
                 done = bbs.root() / "done";
  WriteFileText(bin / "WAITGO", "#!/bin/sh\n/usr/bin/touch '" + started.string() +
                                    "'\ni=0\nwhile [ ! -e '" + go.string() +
                                    "' ] && [ $i -lt 3000 ]; do /bin/sleep 0.01; i=$((i+1)); "
                                    "done\n/usr/bin/touch '" +
                                    done.string() + "'\n");
  fs::permissions(bin / "WAITGO", fs::perms::owner_all);
  bbs.config().edit([](KivoConfig& config) {
    ExternalConfig entry = config.externals().regularExternals(1);
    entry.setActive(true);
    entry.setCommandLine("WAITGO");
    entry.setFrequency(1);
  });
  nodes.WriteConfiguration();
  ASSERT_TRUE(ExitedWith(RunKivo(nodes.RunOf(1)), 0));  // the day before: KIVO.DAT is made

  const std::string nextDay = "@2026-12-21 10:00:00";
  KivoRun first = nodes.RunOf(1, nextDay);
  first.env["PATH"] = "C:\\BIN";
  nodes.AppendCall(1, 1);
  std::future<KivoResult> firstRun = std::async(std::launch::async, [&] { return RunKivo(first); });
  ASSERT_TRUE(AppearsSoon(started));

  nodes.AppendCall(2, 2);
  const KivoResult second = RunKivo(nodes.RunOf(2, nextDay));
  EXPECT_FALSE(fs::exists(done)) << "node 2 waited for node 1's program";
  WriteFileText(go, "");
  ASSERT_TRUE(ExitedWith(second, 0));
  ASSERT_TRUE(ExitedWith(firstRun.get(), 0));

  // Node 1's call was counted before its daily pass cleared the day's counters; node 2's call
  // came while node 1's program ran, and stays counted.
  EXPECT_EQ(bbs.Counter("SYSDROPPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("USERDROPPOSTED"), 1);
  EXPECT_EQ(nodes.Observe().messages.size(), 4u);
}

}  // namespace
}  // namespace kivo::test
