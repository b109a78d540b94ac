#include "engine/session_pass.h"

#include <optional>
#include <string>

#include "common/state_record.h"
#include "engine/caller_lookup.h"
#include "engine/counting_triggers.h"
#include "engine/engine_log.h"
#include "engine/exclusion.h"
#include "engine/fatal_error.h"
#include "engine/log_scanner.h"
#include "engine/node_mark.h"
#include "engine/run_context.h"
#include "engine/session_events.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "engine/users_bbs.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

bool NoEventFound(const StateRecord& state) {
  return state.carrierDropState() == 'X' && state.uploadState() == 'X' &&
         state.newUserState() == 'X' && state.watchdogState() == 'X';
}

// Answers false when the pass ends here: a failed logon whose carrier was lost.
bool ReportQuietSession(RunContext& ctx, const LogoffLines& logoff) {
  ctx.screen.ShowResult("All checks complete.....");
  if (LineContainsAny(logoff.precedingLine, {"Name not in user file", "Incorrect password"}) &&
      LogonFailedWithLostCarrier(ctx)) {
    LogLine(LogType::kWarning, "Incomplete logon... NO further action taken.", ctx.nodeString);
    LogBlankLine(ctx.nodeString);
    return false;
  }
  LogLine(LogType::kInfo, "User logged off correctly", ctx.nodeString);
  return true;
}

// The marks of the session handled before this one: KIVO.DAT's and the node's own.
struct PreviousMarks {
  std::string stateFile;
  std::string node;
};

// The caller's lookup before anything of the session is posted. When USERS.BBS is there but
// cannot be read the run ends with an error (a screen 8 whose exit code is the DOS error, or a
// run-time error); the session is then given back, KIVO.DAT's mark and the node's own put back
// to the previous session's, so that the first run after the sysop's repair posts this caller's
// messages instead of taking the session for handled. A USERS.BBS that does not exist ends the
// run with code 0 as screen 8 always did, and the session counts as handled.
bool LookUpCallerBeforePosting(RunContext& ctx, const PreviousMarks& previous) {
  auto giveBack = [&] {
    ctx.state->setLastSessionMark(previous.stateFile);
    SaveRunState(ctx.state);
    WriteNodeMark(ctx.nodeNumber, previous.node);
  };
  try {
    return LookUpCaller(ctx);
  } catch (const FatalExit& exit) {
    if (exit.exitCode() != 0) giveBack();
    throw;
  } catch (const RuntimeError&) {
    giveBack();
    throw;
  }
}

void Finish(RunContext& ctx) {
  ctx.screen.ShowAction("Finished...");
  ctx.screen.ShowResult("All checks complete...");
  SaveRunState(ctx.state);
  LogBlankLine(ctx.nodeString);
}

}  // namespace

void RunSessionPass(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  EnsureStateFile(ctx.state, ctx.configRa);

  const std::optional<std::string> sessionLine = FindSessionStart(ctx.raLogPath);
  if (!sessionLine) return;
  const std::string callerName = CallerNameOf(*sessionLine, ctx.configRa->logStyle());
  const std::string mark = SessionMarkOf(*sessionLine);

  ReloadRunState(ctx.state);
  const std::string lastMark = ReadNodeMark(ctx.nodeNumber).value_or(state.lastSessionMark());
  if (mark == lastMark) {
    ctx.screen.ShowAction(kScanningText);
    ctx.screen.ShowResult("Same user as on previous run..");
    return;
  }

  const PreviousMarks previous{state.lastSessionMark(), lastMark};
  state.setLastSessionMark(mark);
  state.setUserName(callerName);
  state.setMsgBasePath(ctx.configRa->msgBasePath());
  LogLine(LogType::kInfo, state.userName() + " was on-line", ctx.nodeString);
  state.setSubsMsgPending(false);
  state.setScanActionsWanted(false);
  state.setBirthdayMsgPending(false);
  state.setFileAttachPath(ctx.configRa->fileAttachPath());
  SaveRunState(ctx.state);
  WriteNodeMark(ctx.nodeNumber, mark);

  RunExclusionTest(ctx);
  TestNewUser(ctx);
  TestWatchdog(ctx);
  LogoffLines logoff;
  if (state.watchdogState() != 'W') {
    logoff = TestCarrierAndLogoff(ctx);
  } else {
    // A watchdog session is not tested for a lost carrier; it must not keep the carrier
    // result of an earlier session.
    state.setCarrierDropState('X');
    state.setDoorLogLine("");
  }
  TestUploads(ctx);
  SaveRunState(ctx.state);

  const bool events = !NoEventFound(state);
  if (!events) {
    if (!ReportQuietSession(ctx, logoff)) return;
  } else {
    if (!LookUpCallerBeforePosting(ctx, previous)) {
      Finish(ctx);
      return;
    }
    PostSessionEvents(ctx);
    ReloadRunState(ctx.state);
  }
  // Every session that is no watchdog session gets the counting triggers, events or not. After
  // the session's events were posted the session cannot be given back any more.
  if (state.watchdogState() != 'W' &&
      (events ? LookUpCaller(ctx) : LookUpCallerBeforePosting(ctx, previous))) {
    RunCountingTriggers(ctx);
    ReloadRunState(ctx.state);
  }
  Finish(ctx);
}

}  // namespace kivo
