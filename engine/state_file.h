// The hand-over: every transfer of KIVO.DAT during a run, and every re-read of KIVO.CFG.
//
// KIVO.DAT. The engine core keeps the run's copy of the state record (RunContext::state); each
// posting routine keeps a copy of its own for the length of one call. The two meet only in
// KIVO.DAT: before a posting call the core hands its copy over (HandCallerToPosting), the
// routine reads the record at its start and writes it after every change it makes, and
// afterwards the core reads the record back into its copy and writes that again
// (TakeCountersBack), so that both agree whatever the posting did. Every transfer is one whole
// record, with deny-none sharing and no lock of its own (common/state_record.h). The file
// exists from start-up on (EnsureStateFile); a transfer of the file that fails ends the run
// with the run-time error: an open that fails with its DOS error, a short file with 100, a
// failed read with its DOS error, a failed write with 101.
//
// Under the run lock (engine/installation_lock.h) no other program changes KIVO.DAT, so the
// run keeps the record in memory (KeepStateInMemory): every transfer above reads and writes
// the memory, and the file is written, whole as before, where another program or a crash can
// see it:
//   - after each saved message (StateAfterSavedMessage, called by the posting code as soon as
//     a save answered 0): the file then holds what the run held at that save;
//   - at every save of the engine core's own copy (SaveRunState) that changes the record, so
//     each step of the core (a session mark, a status byte, a message number, a schedule day,
//     the day's counters cleared) is in the file as soon as it is made;
//   - before the lock is let go for a scheduled external program (StopKeepingStateInMemory),
//     after which the record is read from the file afresh;
//   - at the end of the run (StopKeepingStateInMemory; or, for a run that ends on an error,
//     the destructor of RunContext::stateKeeping).
// At each of those points the file holds exactly what it held when every transfer went to the
// file. While the record is kept the file stays open, and each of those writes is one write of
// the record in place after one look at the file's name: a file moved away or replaced, or one
// whose mode or owner changed, is opened anew, as is the file in a child made by fork, so that
// every write goes to the file at the name as though it opened it; on a file system that is
// not local the file is closed after each write, as before. What stays in memory in between are the
// hand-over's own transfers: the reads of the posting routines and of the template expansion, their
// writes before the save, the core's hand-over and take-back. Without the run lock (a test of the
// posting alone, say) every transfer goes to the file.
//
// KIVO.CFG. Blocks 1 and 2 are current before every posting step and every log line, so a
// configuration saved while the engine runs takes effect at once. They are read again when the
// file has changed since the last read: when its identity, size or time stamps differ
// (platform/file_stamp.h; kivocfg puts a new file in place by a rename, so every save of it has
// a new identity), or when the last read came too soon after a change for the stamp to be
// trusted. One rule covers every re-read that fails (the file cannot be opened or read whole
// just now; the editor may be putting a new one in place): the configuration stays as the last
// successful read left it, and the next call reads again. Start-up's first read
// (ReadConfigAtStartUp) is the engine's own check for a configuration at all (screen 9 without
// one), so in a run there always is one; code that runs without start-up (a test of the
// posting alone) and finds no file has a blank configuration.
//
// Whoever changes how the engine keeps KIVO.DAT or KIVO.CFG changes it here: nothing else in
// the engine opens either file.
#pragma once

#include <memory>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "engine/config_ra.h"
#include "platform/result_code.h"

namespace kivo {

// --- KIVO.DAT ---------------------------------------------------------------------------

// Makes sure KIVO.DAT exists before the engine works with it. A file that is there is opened
// and its record read, which proves it whole, and is otherwise left as it is. A file that is
// not there is created from the engine's in-memory state record (as start-up reset it) with
// the values of a new file: the mark " !! DO NOT DELETE THIS FILE !!", today as the date of the
// last daily pass (so the daily procedures wait for tomorrow), all counters, message numbers
// and schedule days 0, the pending flags false, both RemoteAccess directories from CONFIG.RA,
// and whoToCount and birthdayNameCount 1 (the value of an empty recipient list). The in-memory
// record then holds what the file holds. Only a file that does not exist is created: one that
// exists but cannot be opened or read ends the run with a RuntimeError and keeps its
// statistics. While the record is kept in memory and has been read, the file is not looked at.
void EnsureStateFile(StateRecord& runState, const ConfigRaView& configRa);

// Reads the record into `state`, or ends the run (see the header comment). Used by both sides.
void ReadStateFile(StateRecord& state);
// Writes `state` as the record, or ends the run. Used by both sides.
void WriteStateFile(const StateRecord& state);

// The engine core's side, by what each step means; `runState` is the run's copy
// (RunContext::state, which converts to it).
// Writes the run's copy, so that KIVO.DAT holds what the run holds (after a change of its
// own: a status byte, a message number, a schedule day). Kept in memory, the file is written
// when the record differs from what it holds.
void SaveRunState(const StateRecord& runState);
// Reads the record into the run's copy (after a step that changed it: a posting call, a user
// lookup, an external program).
void ReloadRunState(StateRecord& runState);
// Before a posting call: the caller, reportTo and the message number go to the posting
// routines.
void HandCallerToPosting(const StateRecord& runState);
// After a posting call: the counters and whatever else the posting changed come back into the
// run's copy, which is written again so that record and run agree.
void TakeCountersBack(StateRecord& runState);

// One posting call between the two steps above.
template <class Post>
void PostThroughStateFile(StateRecord& runState, Post post) {
  HandCallerToPosting(runState);
  post();
  TakeCountersBack(runState);
}

// --- KIVO.DAT kept in memory under the run lock ------------------------------------------

// The run's hold on the record kept in memory; one in each RunContext (its stateKeeping).
// The destructor of an active hold writes what is still held back, for a run that ends on an
// error (a failure of that write is not reported: the run is ending on another error), and
// stops keeping.
class StateKeeping {
 public:
  StateKeeping() = default;
  ~StateKeeping();
  StateKeeping(const StateKeeping&) = delete;
  StateKeeping& operator=(const StateKeeping&) = delete;

  bool active() const { return active_; }

 private:
  friend void KeepStateInMemory(StateKeeping& keeping);
  friend void StopKeepingStateInMemory(StateKeeping& keeping);
  bool active_ = false;
};

// Once the run lock is taken: from now on the record is kept in memory, starting with nothing
// held (the first read reads the file).
void KeepStateInMemory(StateKeeping& keeping);
// Before the run lock is let go, and at the end of the run: writes what is held back into
// KIVO.DAT (or ends the run with the run-time error) and goes back to the file for every
// transfer. Does nothing when the record is not kept in memory.
void StopKeepingStateInMemory(StateKeeping& keeping);
// Called by the posting code right after a message was saved: while the record is kept in
// memory, KIVO.DAT gets what the run holds now, unless it holds that already.
void StateAfterSavedMessage();

// --- KIVO.CFG ---------------------------------------------------------------------------

// Start-up's read of blocks 1 and 2 into `runConfig`, which also starts the run's copy that
// later re-reads fall back on. Answers 0, or the DOS error of the open (the engine shows
// screen 9); a file that opens but is short throws RuntimeError 100.
[[nodiscard]] ResultCode ReadConfigAtStartUp(KivoConfig& runConfig);

// Blocks 1 and 2 as they stand now, by the rule of the header comment. The reference stays
// valid for the run; the next call may change what it shows. Block 3 is not read here.
const KivoConfig& CurrentConfig();

// CurrentConfig() as an object the caller may keep, unchanged, for as long as it likes: the
// same object for every call while KIVO.CFG stays as it was, a new one after each read, so
// that a posting call holds the configuration of its start without a copy of its own.
std::shared_ptr<const KivoConfig> CurrentConfigShared();

// A copy of CurrentConfig() of the caller's own, for a walk over message slots that must not
// change while the walk posts (each post re-reads the configuration).
std::unique_ptr<KivoConfig> CurrentConfigCopy();

// The daily pass's read of the whole file, block 3 (the external programs) included, into
// `runConfig`. Block 3 is read nowhere else and this read is the one that makes it known, so a
// failure here ends the run: RuntimeError with the DOS error of the open, or of the read. A
// success also renews blocks 1 and 2 for the re-reads.
void ReadWholeConfig(KivoConfig& runConfig);

}  // namespace kivo
