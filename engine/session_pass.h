// The per-caller pass: handles the last session of RemoteAccess's log once.
//
// It makes sure KIVO.DAT exists, finds the session's "on-line at" line, and compares the line's
// first 29 characters with the session mark in KIVO.DAT; a session already handled by an
// earlier run ("Same user as on previous run..") ends the pass. A new session gets its mark,
// caller name and RemoteAccess directories, is classified (exclusion, new user, watchdog,
// carrier and logoff unless it is a watchdog session, uploads), and the results go to KIVO.DAT.
// A session with an event has its caller looked up in USERS.BBS and its session events posted;
// a session without one reports how the caller left, and ends there when the logon failed and
// the carrier was lost. Then every session that is no watchdog session has the caller looked up
// (again) and the counting triggers run. A caller not in USERS.BBS gets neither events nor
// triggers.
//
// The caller test has already made sure that the log holds a session; a log that no longer
// holds one when the pass reads it is left alone.
#pragma once

namespace kivo {

struct RunContext;

void RunSessionPass(RunContext& ctx);

}  // namespace kivo
