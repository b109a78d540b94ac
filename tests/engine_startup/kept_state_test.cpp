// KIVO.DAT kept in memory under the run lock: the file is written after a saved message, at a
// save of the engine core's own copy that changes the record, before the lock is let go and at
// the end, and nowhere else; every other transfer goes through memory, and once the record is
// no longer kept the file is read afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/state_record.h"
#include "engine/run_context.h"
#include "engine/state_file.h"
#include "platform/file_faults.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::ReadFileBytes;
using test::ScopedCwd;
using test::TempDir;

// A record told apart by one counter.
OwnedRecord<StateRecord> RecordWith(uint16_t count) {
  OwnedRecord<StateRecord> record;
  record->setLastSessionMark("Kept record");
  record->setCounter(kTotalMsgsCounter, count);
  return record;
}

// The counter as KIVO.DAT holds it now.
uint16_t CountInTheFile() {
  const std::vector<uint8_t> bytes = ReadFileBytes(kStateFileName);
  if (bytes.size() != StateRecord::kSize) return 0xFFFF;
  OwnedRecord<StateRecord> record;
  std::memcpy(record.bytes().data(), bytes.data(), bytes.size());
  return record->counter(kTotalMsgsCounter);
}

class KeptState : public testing::Test {
 protected:
  KeptState() {
    CreateStateFile(RecordWith(1).view());
    ctx_ = std::make_unique<RunContext>();
  }

  // What the posting routines see.
  static uint16_t CountAsRead() {
    OwnedRecord<StateRecord> record;
    ReadStateFile(record.view());
    return record->counter(kTotalMsgsCounter);
  }
  static void PostingWrites(uint16_t count) { WriteStateFile(RecordWith(count).view()); }
  void CoreSets(uint16_t count) { ctx_->state = RecordWith(count); }

  TempDir dir_;
  ScopedCwd cwd_{dir_.path()};
  std::unique_ptr<RunContext> ctx_;
};

TEST_F(KeptState, TheFileIsWrittenOnlyWhereAnotherProgramOrACrashCanSeeIt) {
  KeepStateInMemory(ctx_->stateKeeping);
  struct Step {
    const char* what;
    std::function<void()> step;
    uint16_t inTheFile;  // the counter in KIVO.DAT afterwards
    uint16_t asRead;     // the counter a transfer reads afterwards
  } steps[] = {
      {"the first read reads the file", [] { (void)CountAsRead(); }, 1, 1},
      {"a posting routine writes", [] { PostingWrites(2); }, 1, 2},
      {"the core takes the counters back", [&] { TakeCountersBack(ctx_->state); }, 1, 2},
      {"a message is saved", [] { StateAfterSavedMessage(); }, 2, 2},
      {"the core hands the caller over", [&] { HandCallerToPosting(ctx_->state); }, 2, 2},
      {"a posting routine writes again", [] { PostingWrites(3); }, 2, 3},
      {"the core saves a change of its own",
       [&] {
         CoreSets(4);
         SaveRunState(ctx_->state);
       },
       4, 4},
      {"a posting routine writes before the end", [] { PostingWrites(5); }, 4, 5},
      {"the lock is let go", [&] { StopKeepingStateInMemory(ctx_->stateKeeping); }, 5, 5},
      {"without the lock every write goes to the file", [] { PostingWrites(6); }, 6, 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.step();
    EXPECT_EQ(CountInTheFile(), s.inTheFile);
    EXPECT_EQ(CountAsRead(), s.asRead);
  }
}

TEST_F(KeptState, NothingUnchangedIsWrittenAgain) {
  KeepStateInMemory(ctx_->stateKeeping);
  ReloadRunState(ctx_->state);
  ResetFileOpCounts();
  SaveRunState(ctx_->state);  // the record as the file holds it
  StateAfterSavedMessage();
  for (int line = 0; line < 100; ++line) (void)CountAsRead();  // a template's lines
  StopKeepingStateInMemory(ctx_->stateKeeping);
  EXPECT_EQ(FileOpCount(FileOp::kAny), 0u);
}

TEST_F(KeptState, TakenAgainTheRecordIsReadAfreshAndAnEndOnAnErrorWritesWhatWasHeld) {
  KeepStateInMemory(ctx_->stateKeeping);
  PostingWrites(2);
  StopKeepingStateInMemory(ctx_->stateKeeping);
  // Another node's run while the lock was let go.
  WriteStateRecord(RecordWith(7).view());
  KeepStateInMemory(ctx_->stateKeeping);
  ReloadRunState(ctx_->state);
  EXPECT_EQ(ctx_->state->counter(kTotalMsgsCounter), 7);

  // A run that ends on an error (the context goes without StopKeepingStateInMemory) leaves the
  // file holding what it held back, and the next run works with the file again.
  PostingWrites(8);
  EXPECT_EQ(CountInTheFile(), 7);
  ctx_.reset();
  EXPECT_EQ(CountInTheFile(), 8);
  WriteStateRecord(RecordWith(9).view());
  EXPECT_EQ(CountAsRead(), 9);
}

TEST_F(KeptState, AWriteThatFailsEndsTheRunAndIsTriedAgainAtTheNextPoint) {
  KeepStateInMemory(ctx_->stateKeeping);
  PostingWrites(2);
  {
    ScopedFileFault fault(FileOp::kWrite, 1, EIO);
    EXPECT_THROW(StateAfterSavedMessage(), RuntimeError);
  }
  EXPECT_EQ(CountAsRead(), 2);
  StopKeepingStateInMemory(ctx_->stateKeeping);
  EXPECT_EQ(CountInTheFile(), 2);
}

}  // namespace
}  // namespace kivo
