#include "engine/state_file.h"

#include <string>

#include "common/dates.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"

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

// Blocks 1 and 2 as the last successful read left them; blank before the first.
KivoConfig& LastRead() {
  static KivoConfig last;
  return last;
}

}  // namespace

void EnsureStateFile(StateRecord& runState, const ConfigRaView& configRa) {
  OwnedRecord<StateRecord> existing;
  const ResultCode rc = ReadStateRecord(existing.view());
  if (rc.ok()) return;
  if (rc != dos::kFileNotFound) throw RuntimeError(rc.code(), std::string(kStateFileName), "open");

  SetNewFileValues(runState, configRa);
  // The new record is the engine's, which also carries start-up's session reset (the 'X'
  // status bytes, flagsMatch).
  CreateStateFile(runState);
}

void ReadStateFile(StateRecord& state) {
  if (ResultCode rc = ReadStateRecord(state); !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(kStateFileName), "open");
  }
}

void WriteStateFile(const StateRecord& state) { WriteStateRecord(state); }

void SaveRunState(const StateRecord& runState) { WriteStateFile(runState); }

void ReloadRunState(StateRecord& runState) { ReadStateFile(runState); }

void HandCallerToPosting(const StateRecord& runState) { SaveRunState(runState); }

void TakeCountersBack(StateRecord& runState) {
  ReloadRunState(runState);
  SaveRunState(runState);
}

ResultCode ReadConfigAtStartUp(KivoConfig& runConfig) {
  KivoConfig& last = LastRead();
  if (ResultCode rc = last.LoadMainAndMidnight(KivoConfig::kFileName); !rc.ok()) return rc;
  runConfig = last;
  return ResultCode::Success();
}

const KivoConfig& CurrentConfig() {
  KivoConfig& last = LastRead();
  try {
    // A read that fails, at the open or later, leaves the blocks as they were.
    (void)last.LoadMainAndMidnight(KivoConfig::kFileName);
  } catch (const RuntimeError&) {
  }
  return last;
}

std::unique_ptr<KivoConfig> CurrentConfigCopy() {
  return std::make_unique<KivoConfig>(CurrentConfig());
}

void ReadWholeConfig(KivoConfig& runConfig) {
  if (ResultCode rc = runConfig.Load(KivoConfig::kFileName); !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(KivoConfig::kFileName), "open");
  }
  LastRead() = runConfig;
}

}  // namespace kivo
