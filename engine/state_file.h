// The hand-over: every transfer of KIVO.DAT during a run, and every re-read of KIVO.CFG.
//
// KIVO.DAT. The engine core keeps the run's copy of the state record (RunContext::state); each
// posting routine keeps a copy of its own for the length of one call. The two meet only in the
// file: before a posting call the core writes its copy (HandCallerToPosting), the routine reads
// the file at its start and writes it after every change it makes, and afterwards the core
// reads the file back into its copy and writes that again (TakeCountersBack), so that both
// agree whatever the posting did. Every transfer is one whole-record open, read or write and
// close, with deny-none sharing and no lock (common/state_record.h). The file exists from
// start-up on (EnsureStateFile); a transfer that fails ends the run with the run-time error:
// an open that fails with its DOS error, a short file with 100, a failed read with its DOS
// error, a failed write with 101.
//
// KIVO.CFG. Blocks 1 and 2 are read afresh before every posting step and every log line, so a
// configuration saved while the engine runs takes effect at once. One rule covers every
// re-read that fails (the file cannot be opened or read whole just now; the editor may be
// putting a new one in place): the configuration stays as the last successful read left it.
// Start-up's first read (ReadConfigAtStartUp) is the engine's own check for a configuration at
// all (screen 9 without one), so in a run there always is one; code that runs without
// start-up (a test of the posting alone) and finds no file has a blank configuration.
//
// Whoever changes how the engine keeps KIVO.DAT (in memory under a lock, say) changes it
// here: nothing else in the engine opens either file.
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
// statistics.
void EnsureStateFile(StateRecord& runState, const ConfigRaView& configRa);

// Reads KIVO.DAT into `state`, or ends the run (see the header comment). Used by both sides.
void ReadStateFile(StateRecord& state);
// Writes `state` into KIVO.DAT, or ends the run. Used by both sides.
void WriteStateFile(const StateRecord& state);

// The engine core's side, by what each step means; `runState` is the run's copy
// (RunContext::state, which converts to it).
// Writes the run's copy, so that KIVO.DAT holds what the run holds (after a change of its
// own: a status byte, a message number, a schedule day).
void SaveRunState(const StateRecord& runState);
// Reads KIVO.DAT into the run's copy (after a step that changed the file: a posting call, a
// user lookup, an external program).
void ReloadRunState(StateRecord& runState);
// Before a posting call: the caller, reportTo and the message number go to the posting
// routines through the file.
void HandCallerToPosting(const StateRecord& runState);
// After a posting call: the counters and whatever else the posting changed come back into the
// run's copy, which is written again so that file and run agree.
void TakeCountersBack(StateRecord& runState);

// One posting call between the two steps above.
template <class Post>
void PostThroughStateFile(StateRecord& runState, Post post) {
  HandCallerToPosting(runState);
  post();
  TakeCountersBack(runState);
}

// --- KIVO.CFG ---------------------------------------------------------------------------

// Start-up's read of blocks 1 and 2 into `runConfig`, which also starts the run's copy that
// later re-reads fall back on. Answers 0, or the DOS error of the open (the engine shows
// screen 9); a file that opens but is short throws RuntimeError 100.
[[nodiscard]] ResultCode ReadConfigAtStartUp(KivoConfig& runConfig);

// Blocks 1 and 2 as they stand now, by the rule of the header comment. The reference stays
// valid for the run; the next call may change what it shows. Block 3 is not read here.
const KivoConfig& CurrentConfig();

// A copy of CurrentConfig() of the caller's own, for a walk over message slots that must not
// change while the walk posts (each post re-reads the configuration).
std::unique_ptr<KivoConfig> CurrentConfigCopy();

// The daily pass's read of the whole file, block 3 (the external programs) included, into
// `runConfig`. Block 3 is read nowhere else and this read is the one that makes it known, so a
// failure here ends the run: RuntimeError with the DOS error of the open, or of the read. A
// success also renews blocks 1 and 2 for the re-reads.
void ReadWholeConfig(KivoConfig& runConfig);

}  // namespace kivo
