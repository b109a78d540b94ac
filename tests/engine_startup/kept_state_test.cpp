// KIVO.DAT kept in memory under the run lock: the file is written after a saved message, at a
// save of the engine core's own copy that changes the record, before the lock is let go and at
// the end, and nowhere else; every other transfer goes through memory, and once the record is
// no longer kept the file is read afresh.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// The counter as the record in `file` holds it now.
uint16_t RecordCountIn(const std::string& file) {
  const std::vector<uint8_t> bytes = ReadFileBytes(file);
  if (bytes.size() != StateRecord::kSize) return 0xFFFF;
  OwnedRecord<StateRecord> record;
  std::memcpy(record.bytes().data(), bytes.data(), bytes.size());
  return record->counter(kTotalMsgsCounter);
}

// The counter as KIVO.DAT holds it now.
uint16_t CountInTheFile() { return RecordCountIn(std::string(kStateFileName)); }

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

// While the record is kept, KIVO.DAT stays open from one write to the next; each write goes to
// the file at the name as it is then, as though every write opened it. Each step changes the
// file between two saved messages the way another program might.
TEST_F(KeptState, EachWriteGoesToTheFileAtTheNameAsItIsThen) {
  namespace fs = std::filesystem;
  KeepStateInMemory(ctx_->stateKeeping);
  PostingWrites(2);
  StateAfterSavedMessage();
  struct Step {
    const char* what;
    std::function<void()> change;
    uint64_t opens;  // the opens of the next write
  } steps[] = {
      {"nothing changed", [] {}, 0},
      {"another file renamed over it",
       [] {
         fs::create_hard_link(kStateFileName, "OLD.DAT");
         test::WriteFileBytes("NEW.DAT", ReadFileBytes(kStateFileName));
         fs::rename("NEW.DAT", kStateFileName);
       },
       1},
      {"moved away and copied back",
       [] {
         fs::rename(kStateFileName, "MOVED.DAT");
         fs::copy_file("MOVED.DAT", kStateFileName);
       },
       1},
      {"its mode changed",
       [] { fs::permissions(kStateFileName, fs::perms::others_read, fs::perm_options::remove); },
       1},
      {"nothing changed again", [] {}, 0},
  };
  uint16_t count = 2;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    PostingWrites(++count);
    ResetFileOpCounts();
    StateAfterSavedMessage();
    EXPECT_EQ(FileOpCount(FileOp::kOpen), step.opens);
    EXPECT_EQ(CountInTheFile(), count);
  }
  // Neither the file replaced nor the one moved away got the later writes.
  EXPECT_EQ(RecordCountIn("OLD.DAT"), 3);
  EXPECT_EQ(RecordCountIn("MOVED.DAT"), 4);

  // A file that is no longer there is not made again: the write ends the run as an open would.
  fs::remove(kStateFileName);
  PostingWrites(++count);
  EXPECT_THROW(StateAfterSavedMessage(), RuntimeError);
}

// A child made by fork writes KIVO.DAT through a descriptor of its own, and the parent goes on
// with the one it holds.
TEST_F(KeptState, AForkedChildWritesThroughItsOwnOpenOfTheFile) {
  KeepStateInMemory(ctx_->stateKeeping);
  PostingWrites(2);
  StateAfterSavedMessage();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PostingWrites(3);
    ResetFileOpCounts();
    StateAfterSavedMessage();
    const bool ownOpen = FileOpCount(FileOp::kOpen) == 1 && CountInTheFile() == 3;
    std::_Exit(ownOpen ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(CountInTheFile(), 3);
  PostingWrites(4);
  ResetFileOpCounts();
  StateAfterSavedMessage();
  EXPECT_EQ(FileOpCount(FileOp::kOpen), 0u);
  EXPECT_EQ(CountInTheFile(), 4);
}

}  // namespace
}  // namespace kivo
