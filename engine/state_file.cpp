#include "engine/state_file.h"

#include "common/dates.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

// The values a new file holds, set on the engine's in-memory record.
void SetNewFileValues(const StateRecord& state, const ConfigRaView& configRa) {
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

}  // namespace

void EnsureStateFile(RunContext& ctx) {
  OwnedRecord<StateRecord> existing;
  const ResultCode rc = ReadStateRecord(existing.view());
  if (rc.ok()) return;
  if (rc != dos::kFileNotFound) throw RuntimeError(rc.code(), std::string(kStateFileName), "open");

  SetNewFileValues(ctx.state.view(), ctx.configRa.view());
  // The new record is the engine's, which also carries start-up's session reset (the 'X'
  // status bytes, flagsMatch).
  CreateStateFile(ctx.state.view());
}

}  // namespace kivo
