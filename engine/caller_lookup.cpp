/*
 * Finds the session's caller in the user file and records the outcome in the run state, which is
 * saved on both the found and the not found path.
 */
#include "engine/caller_lookup.h"

#include <string>

#include "engine/engine_log.h"
#include "engine/state_file.h"
#include "engine/users_bbs.h"
#include "platform/runtime_error.h"

namespace kivo {

bool LookUpCaller(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ctx.screen.ShowAction(kScanningText);
  const std::string path = UsersBbsPath(ctx.configRa->msgBasePath());
  UsersFile users;
  OpenUsersOrEnd(users, path, ctx.screen, ctx.nodeString);
  int64_t recordNo = -1;
  OwnedUserRecord record;
  ResultCode rc = users.Find(state.userName(), recordNo, record.view());
  (void)users.Close();
  // Checked after closing, so the file is not left open when a failed read throws.
  if (!rc.ok()) throw RuntimeError(rc.code(), path, "read");

  // Record 0 is a valid match, while the initial -1 means none. The upper bound also comes before
  // the cast to 32 bits, so a larger number is never narrowed.
  if (recordNo >= 0 && recordNo <= kMaxUserRecordNo) {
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
