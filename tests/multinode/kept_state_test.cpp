// KIVO.DAT as another program sees it while the engine keeps the state record in memory under
// the run lock: after a saved message it counts that message, before a scheduled external
// program it holds everything the run did until then, and what the program changes in it is
// read back when the run goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/events/event_bbs.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

uint16_t CounterOf(const StateRecord& state, const char* name) {
  return state.counter(*CounterIndex(name));
}

OwnedRecord<StateRecord> RecordOf(const std::vector<uint8_t>& bytes) {
  OwnedRecord<StateRecord> record;
  EXPECT_EQ(bytes.size(), StateRecord::kSize);
  std::memcpy(record.bytes().data(), bytes.data(), std::min(bytes.size(), StateRecord::kSize));
  return record;
}

// Waits (bounded) until KIVO.LOG holds a line with `text`.
bool LoggedSoon(const EventBbs& bbs, const std::string& text) {
  for (int i = 0; i < 1000; ++i) {
    for (const std::string& line : bbs.LogTexts()) {
      if (line.find(text) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(KeptState, AfterASavedMessageKivoDatCountsItWhileTheRunGoesOn) {
  EventBbs bbs;
  bbs.SysopSlot(ConfigKind::kCarrierDrop, 1);                     // saved into H001
  bbs.UserSlot(ConfigKind::kCarrierDrop, 1, EventBbs::kJamArea);  // waits for the JAM lock
  bbs.AppendSession(SessionOf(EventBbs::kCaller, 5).LostCarrier());
  // Another writer holds the JAM base while the run comes to its message.
  LockHolder tosser(bbs.root() / "RA" / "JAM" / "LOCAL.JHR", LockKind::kClassic, 0, 1);
  ASSERT_TRUE(tosser.held());

  std::future<KivoResult> run = std::async(std::launch::async, [&] { return bbs.Run(); });
  const bool waiting = LoggedSoon(bbs, "Posting Carrier Drop Message #1");
  // What a crash of the run at this moment would leave: the session taken, the saved report
  // counted; the user message, not saved yet, not counted.
  const OwnedRecord<StateRecord> seen = RecordOf(ReadFileBytes(bbs.work() / "KIVO.DAT"));
  tosser.Release();
  const KivoResult result = run.get();
  ASSERT_TRUE(waiting) << "the run never came to the user message";
  ASSERT_TRUE(ExitedWith(result, 0));

  EXPECT_EQ(seen->userName(), EventBbs::kCaller);
  EXPECT_EQ(seen->carrierDropState(), 'C');
  EXPECT_EQ(CounterOf(seen.view(), "SYSDROPPOSTED"), 1);
  EXPECT_EQ(CounterOf(seen.view(), "USERDROPPOSTED"), 0);
  EXPECT_EQ(bbs.Counter("SYSDROPPOSTED"), 1);
  EXPECT_EQ(bbs.Counter("USERDROPPOSTED"), 1);
  EXPECT_EQ(bbs.Posted().size(), 2u);
}

TEST(KeptState, AScheduledProgramFindsKivoDatAsTheRunHoldsItAndItsChangeIsKept) {
  EventBbs bbs;
  const fs::path bin = bbs.root() / "BIN";
  fs::create_directories(bin);
  const fs::path seen = bbs.root() / "SEEN.DAT";
  // The program keeps a copy of KIVO.DAT and sets the carrier-drop reports' counter to 7.
  const int offset = 2 * *CounterIndex("SYSDROPPOSTED");
  WriteFileText(bin / "LOOKDAT", "#!/bin/sh\n/bin/cp KIVO.DAT '" + seen.string() +
                                     "'\nprintf '\\007' | /bin/dd of=KIVO.DAT bs=1 seek=" +
                                     std::to_string(offset) + " conv=notrunc 2>/dev/null\n");
  fs::permissions(bin / "LOOKDAT", fs::perms::owner_all);
  bbs.config().edit([](KivoConfig& config) {
    ExternalConfig entry = config.externals().regularExternals(1);
    entry.setActive(true);
    entry.setCommandLine("LOOKDAT");
    entry.setFrequency(1);
  });
  ASSERT_TRUE(ExitedWith(bbs.Run(), 0));  // the day before: KIVO.DAT is made

  KivoRun nextDay{bbs.work(),
                  {{"KIVO_DRIVES", "C=" + bbs.root().string()}, {"PATH", "C:\\BIN"}},
                  {},
                  "@2026-12-21 10:00:00"};
  ASSERT_TRUE(ExitedWith(RunKivo(nextDay), 0));

  const OwnedRecord<StateRecord> before = RecordOf(ReadFileBytes(seen));
  OwnedRecord<StateRecord> after = bbs.State();
  EXPECT_EQ(before->lastRunDate(), "12/21/2026");
  EXPECT_EQ(before->regularExtLastRun(1), 0);
  EXPECT_EQ(CounterOf(after.view(), "SYSDROPPOSTED"), 7);  // read back, not overwritten
  EXPECT_NE(after->regularExtLastRun(1), 0);
  // Apart from what the program and the step after it changed, the file was whole before it.
  after->setCounter(*CounterIndex("SYSDROPPOSTED"), 0);
  after->setRegularExtLastRun(1, 0);
  EXPECT_TRUE(after.bytes() == before.bytes());
}

}  // namespace
}  // namespace kivo::test
