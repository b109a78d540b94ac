// The session events of a new session: the welcome, carrier-drop, upload and watchdog messages
// for what the log scanner found, posted slot by slot through the posting routines.
//
// The events are handled in this order, each when its state byte says so: a new user
// (welcome messages, kind 3), a lost carrier that is no watchdog session (kind 1), a session
// that ended inside an external program without telling how (reported, never posted), uploads
// (kind 2, with the file names listed in KIVO.LOG), too many password attempts (kind 4).
//
// For each kind the slots are read from KIVO.CFG as it stands. A kind with no active part in
// any slot shows and logs its "... msgs INACTIVE" text. Otherwise activeCheckState gets the
// letter of the last slot with an active part ('S' sysop part, 'U' user part, 'B' both; 'S'
// and "User is Excluded!" for a caller listed in EXCLUDE.CTL) and slots 1 to 10 are posted in
// order: the sysop report, its co-sysop copies, then the user message unless the caller is
// excluded, all with eventMsgNo the slot's number. activeCheckState is 'X' again afterwards.
//
// Called once per new session by the per-caller pass, after the caller has been found in
// USERS.BBS, with the run's state record written to KIVO.DAT; the pass reads KIVO.DAT back
// afterwards.
#pragma once

namespace kivo {

struct RunContext;

void PostSessionEvents(RunContext& ctx);

}  // namespace kivo
