#include "engine/state_file.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/dates.h"
#include "platform/dos_error.h"
#include "platform/file_stamp.h"
#include "platform/file_system_kind.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

// The values a new file holds, set on the engine's in-memory record.
void SetNewFileValues(StateRecord& state, const ConfigRaView& configRa) {
  state.setLastSessionMark(kNewStateFileMark);
  state.setLastRunDate(TodayRunDate());
  state.setSubsMsgPending(false);
  state.setScanActionsWanted(false);
  state.setBirthdayMsgPending(false);
  for (int index = kFirstDailyCounter; index <= kTotalMsgsWeekCounter; ++index) {
    state.setCounter(index, 0);
  }
  state.setEventMsgNo(0);
  state.setMonthlyMsgNo(0);
  state.setYearlyMsgNo(0);
  state.setTimesOnMsgNo(0);
  state.setNthCallMsgNo(0);
  state.setRegularMsgNo(0);
  state.setSubsMsgNo(0);
  state.setKeywordMsgNo(0);
  state.setUploadCount(0);
  state.setLastSetSecurity(0);
  state.setFileAttachPath(configRa.fileAttachPath());
  // The message base is known from the start, so that a daily pass before the first caller
  // posts into RemoteAccess's base and finds USERS.BBS.
  state.setMsgBasePath(configRa.msgBasePath());
  state.setWhoToCount(1);
  state.setBirthdayNameCount(1);
  for (int i = 1; i <= StateRecord::kScheduleEntries; ++i) {
    state.setRegularLastPost(i, 0);
    state.setRegularExtLastRun(i, 0);
  }
}

// The record as the run holds it while it is kept in memory. `held` is what the file is to
// hold; `written` what it holds now (valid when `fileKnown`).
struct KeptRecord {
  bool keeping = false;
  bool loaded = false;     // `held` holds the record
  bool fileKnown = false;  // `written` holds what the file holds
  OwnedRecord<StateRecord> held;
  OwnedRecord<StateRecord> written;
};

KeptRecord& Kept() {
  static KeptRecord kept;
  return kept;
}

void Hold(const StateRecord& state) {
  KeptRecord& kept = Kept();
  std::copy(state.bytes().begin(), state.bytes().end(), kept.held.bytes().begin());
  kept.loaded = true;
}

// `state` is what the file holds now (just read or written).
void HoldAsWritten(const StateRecord& state) {
  KeptRecord& kept = Kept();
  Hold(state);
  kept.written = kept.held;
  kept.fileKnown = true;
}

// KIVO.DAT as the writes of the kept record hold it open from one write to the next, so that
// each is one write of the record in place and one look at the file's name, not an open, a
// write and a close. The open file is taken for the file at the name only while the name
// stands for it with the same mode and owner (`opened`, noted when it was opened); a file moved
// away or put in its place, or one whose mode or owner changed, is opened anew, as though every
// write opened it. A process made by fork does not write through its parent's descriptor but
// opens the file again. On a file system that is not local (platform/file_system_kind.h) the
// file is closed after each write, as a program elsewhere may see a write only once it is.
struct HeldStateFile {
  SharedFile file;
  struct stat opened {};
  // Set in a child made by fork: the descriptor is the parent's.
  bool inherited = false;
};

HeldStateFile& Held() {
  static HeldStateFile held;
  return held;
}

// Closes the held file; a close that fails is a failed write, as that of each write was when
// every write closed the file.
void CloseHeldFile(HeldStateFile& held) {
  if (held.file.isOpen() && !held.file.Close().ok()) {
    throw RuntimeError(runtime::kDiskWrite, std::string(kStateFileName), "write");
  }
}

// Opens KIVO.DAT into `held` and tells whether it may stay open after the write: only on a
// local file system, and when the file at the name is the one opened (not one put in its
// place meanwhile); the status of the name is noted then.
bool OpenHeldFile(HeldStateFile& held) {
  static const bool forkWatched =
      pthread_atfork(nullptr, nullptr, [] { Held().inherited = true; }) == 0;
  (void)forkWatched;
  if (ResultCode rc = SharedFile::Open(kStateFileName, ShareMode::kReadWrite, held.file);
      !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(kStateFileName), "open");
  }
  const FileSystemKind kind = KindOfFileSystem(held.file.hostPath());
  if (kind == FileSystemKind::kOther) return false;
  FileIdentity identity;
  return held.file.GetIdentity(identity).ok() && StatDosPath(kStateFileName, held.opened) &&
         static_cast<uint64_t>(held.opened.st_dev) == identity.device &&
         static_cast<uint64_t>(held.opened.st_ino) == identity.inode;
}

// Writes `record` into KIVO.DAT through the held file, or ends the run as a write of the record
// does (common/state_record.h): an open that fails with its DOS error, a failed write with 101.
void WriteThroughHeldFile(const StateRecord& record) {
  HeldStateFile& held = Held();
  if (held.inherited) {
    held.inherited = false;
    held.file = SharedFile();  // the parent's descriptor, closed in this process only
  }
  if (held.file.isOpen()) {
    struct stat now {};
    if (!StatDosPath(kStateFileName, now) || !SameFileAsOpened(now, held.opened)) {
      CloseHeldFile(held);
    }
  }
  const bool keepOpen = held.file.isOpen() || OpenHeldFile(held);
  if (!held.file.Seek(0).ok() || !held.file.Write(record.data(), StateRecord::kSize).ok()) {
    (void)held.file.Close();
    throw RuntimeError(runtime::kDiskWrite, std::string(kStateFileName), "write");
  }
  if (!keepOpen) CloseHeldFile(held);
}

// Writes the held record into the file unless the file holds it already.
void WriteHeldRecord() {
  KeptRecord& kept = Kept();
  if (!kept.keeping || !kept.loaded) return;
  if (kept.fileKnown && kept.written.bytes() == kept.held.bytes()) return;
  kept.fileKnown = false;  // a write that fails leaves the file unknown
  WriteThroughHeldFile(kept.held.view());
  kept.written = kept.held;
  kept.fileKnown = true;
}

// Ends the keeping; the held file is closed (a close that fails throws, once the keeping has
// ended).
void StopKeeping() {
  KeptRecord& kept = Kept();
  kept.keeping = false;
  kept.loaded = false;
  kept.fileKnown = false;
  HeldStateFile& held = Held();
  if (held.inherited) {
    held.inherited = false;
    held.file = SharedFile();
  }
  CloseHeldFile(held);
}

// Blocks 1 and 2 as the last successful read left them; blank before the first. `stamp` is the
// file's stamp before that read, when it can be trusted to show the next change.
struct LastConfigRead {
  KivoConfig config;
  std::optional<FileStamp> stamp;
  // A copy of `config` to share, made at the first call for one after each read.
  std::shared_ptr<const KivoConfig> shared;
};

LastConfigRead& LastRead() {
  static LastConfigRead last;
  return last;
}

// Reads blocks 1 and 2 into the last read and notes the stamp they were read under; a read
// that fails (at the open: the answer; later: a RuntimeError thrown) leaves the blocks as they
// were and no stamp.
ResultCode ReadMainAndMidnight(LastConfigRead& last) {
  const std::optional<FileStamp> before = StampOf(KivoConfig::kFileName);
  last.stamp.reset();
  last.shared.reset();
  const ResultCode rc = last.config.LoadMainAndMidnight(KivoConfig::kFileName);
  if (rc.ok() && before && IsSettled(*before)) last.stamp = before;
  return rc;
}

// True when KIVO.CFG is the file the last read read.
bool ConfigUnchanged(const LastConfigRead& last) {
  if (!last.stamp) return false;
  const std::optional<FileStamp> now = StampOf(KivoConfig::kFileName);
  return now && *now == *last.stamp;
}

}  // namespace

void EnsureStateFile(StateRecord& runState, const ConfigRaView& configRa) {
  KeptRecord& kept = Kept();
  if (kept.keeping && kept.loaded) return;
  OwnedRecord<StateRecord> existing;
  const ResultCode rc = ReadStateRecord(existing.view());
  if (rc.ok()) {
    if (kept.keeping) HoldAsWritten(existing.view());
    return;
  }
  if (rc != dos::kFileNotFound) throw RuntimeError(rc.code(), std::string(kStateFileName), "open");

  SetNewFileValues(runState, configRa);
  // The new record is the engine's, which also carries start-up's session reset (the 'X'
  // status bytes, flagsMatch).
  CreateStateFile(runState);
  if (kept.keeping) HoldAsWritten(runState);
}

void ReadStateFile(StateRecord& state) {
  KeptRecord& kept = Kept();
  if (kept.keeping && kept.loaded) {
    std::copy(kept.held.bytes().begin(), kept.held.bytes().end(), state.bytes().begin());
    return;
  }
  if (ResultCode rc = ReadStateRecord(state); !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(kStateFileName), "open");
  }
  if (kept.keeping) HoldAsWritten(state);
}

void WriteStateFile(const StateRecord& state) {
  if (Kept().keeping) {
    Hold(state);
    return;
  }
  WriteStateRecord(state);
}

void SaveRunState(const StateRecord& runState) {
  WriteStateFile(runState);
  WriteHeldRecord();
}

void ReloadRunState(StateRecord& runState) { ReadStateFile(runState); }

void HandCallerToPosting(const StateRecord& runState) { WriteStateFile(runState); }

void TakeCountersBack(StateRecord& runState) {
  ReloadRunState(runState);
  WriteStateFile(runState);
}

StateKeeping::~StateKeeping() {
  if (!active_) return;
  try {
    WriteHeldRecord();
  } catch (...) {
    // The run is ending on another error already; a destructor reports nothing.
  }
  try {
    StopKeeping();
  } catch (...) {
  }
}

void KeepStateInMemory(StateKeeping& keeping) {
  StopKeeping();
  Kept().keeping = true;
  keeping.active_ = true;
}

void StopKeepingStateInMemory(StateKeeping& keeping) {
  if (!keeping.active_) return;
  keeping.active_ = false;
  try {
    WriteHeldRecord();
  } catch (...) {
    try {
      StopKeeping();
    } catch (...) {
      // The write's failure is the one reported.
    }
    throw;
  }
  StopKeeping();
}

void StateAfterSavedMessage() { WriteHeldRecord(); }

ResultCode ReadConfigAtStartUp(KivoConfig& runConfig) {
  LastConfigRead& last = LastRead();
  if (ResultCode rc = ReadMainAndMidnight(last); !rc.ok()) return rc;
  runConfig = last.config;
  return ResultCode::Success();
}

const KivoConfig& CurrentConfig() {
  LastConfigRead& last = LastRead();
  if (ConfigUnchanged(last)) return last.config;
  try {
    // A read that fails, at the open or later, leaves the blocks as they were.
    (void)ReadMainAndMidnight(last);
  } catch (const RuntimeError&) {
  }
  return last.config;
}

std::shared_ptr<const KivoConfig> CurrentConfigShared() {
  (void)CurrentConfig();
  LastConfigRead& last = LastRead();
  if (!last.shared) last.shared = std::make_shared<const KivoConfig>(last.config);
  return last.shared;
}

std::unique_ptr<KivoConfig> CurrentConfigCopy() {
  return std::make_unique<KivoConfig>(CurrentConfig());
}

void ReadWholeConfig(KivoConfig& runConfig) {
  LastConfigRead& last = LastRead();
  const std::optional<FileStamp> before = StampOf(KivoConfig::kFileName);
  if (ResultCode rc = runConfig.Load(KivoConfig::kFileName); !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(KivoConfig::kFileName), "open");
  }
  last.config = runConfig;
  last.stamp.reset();
  last.shared.reset();
  if (before && IsSettled(*before)) last.stamp = before;
}

}  // namespace kivo
