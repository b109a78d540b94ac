#include "engine/caller_lookup.h"

#include <string>

#include "engine/engine_log.h"
#include "engine/state_file.h"
#include "engine/users_bbs.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

// True when an earlier look-up of this run found `name` and its record still holds it; the
// record is then in `record`. That look-up read every record before it and saw no other
// holding the name, so the first match is still this one.
bool FoundWhereBefore(const RunContext& ctx, UsersFile& users, const std::string& name,
                      UserRecord& record) {
  if (ctx.callerRecordNo < 0 || ctx.callerRecordName != name) return false;
  return users.Read(ctx.callerRecordNo, record).ok() && record.NameEquals(name);
}

}  // namespace

bool LookUpCaller(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ctx.screen.ShowAction(kScanningText);
  const std::string path = UsersBbsPath(ctx.configRa->msgBasePath());
  UsersFile users;
  OpenUsersOrEnd(users, path, ctx.screen, ctx.nodeString);
  const std::string name = state.userName();
  int64_t recordNo = -1;
  OwnedUserRecord record;
  ResultCode rc = ResultCode::Success();
  if (FoundWhereBefore(ctx, users, name, record.view())) {
    recordNo = ctx.callerRecordNo;
  } else {
    rc = users.Find(name, recordNo, record.view());
  }
  (void)users.Close();
  if (!rc.ok()) throw RuntimeError(rc.code(), path, "read");

  if (recordNo >= 0 && recordNo <= kMaxUserRecordNo) {
    ctx.callerRecordNo = recordNo;
    ctx.callerRecordName = name;
    (void)CopyUserToState(record.view(), static_cast<int32_t>(recordNo), state);
    SaveRunState(ctx.state);
    return true;
  }
  ctx.screen.ShowResult("User NOT found in userbase!");
  LogLine(LogType::kWarning, "Incomplete logon.... User NOT in RA userbase.", ctx.nodeString);
  LogLine(LogType::kWarning, "No further action taken.", ctx.nodeString);
  state.setCarrierDropState('X');
  state.setUploadState('X');
  state.setNewUserState('X');
  state.setWatchdogState('X');
  SaveRunState(ctx.state);
  LogBlankLine(ctx.nodeString);
  return false;
}

}  // namespace kivo
