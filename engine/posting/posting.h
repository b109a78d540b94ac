// Posting sysop reports and user messages: every message the engine writes goes through here.
//
// The engine core decides that a message of some kind is due and calls one of the routines
// below with the kind and the node number text. A routine picks the message's configuration,
// checks the user against its conditions, acts on the user record, fills in the pending
// message, resolves the area and the template, writes the message through the message area
// interface, counts it in the statistics and logs every step.
//
// Hand-over: the engine core and the posting routines each keep their own copy of the state
// record and meet only in KIVO.DAT. The caller writes its copy (with reportTo and the message
// number) before the call and reads the file back afterwards; a routine reads KIVO.DAT at its
// start and writes it after every change it makes. Blocks 1 and 2 of KIVO.CFG are read afresh
// at every call, so a configuration saved while the engine runs takes effect at once. All
// files are those of the current directory.
//
// A post is counted (daily counter +1) as soon as the user, or the sysop report, passes the
// conditions, before the message is written: a message that then fails to be saved is still
// counted. A kind without the routine's part (a user message of kind 7, say) posts nothing.
//
// A save that fails is logged and ends nothing, but for a full disk: its log lines end with
// one that names the area's full disk, and the routine then ends the run with the run-time
// error 101, since no later message could be saved either (the daily pass takes the message
// up again at the next run).
#pragma once

#include <string>
#include <string_view>

#include "common/message_kinds.h"
#include "engine/status_box.h"

namespace kivo {

// Posts one sysop report of `kind` to reportTo of the state record. The steps are logged with
// `nodeText` and shown on `screen`.
void PostSysopReport(MessageKind kind, std::string_view nodeText, EngineScreen& screen);
// Posts one user message of `kind`.
void PostUserMessage(MessageKind kind, std::string_view nodeText, EngineScreen& screen);
// For the birthday scan: shows the action "Posting......", then posts the user message when
// birthdayMsgPending is set, the user part of birthday message eventMsgNo is active, and the
// kind is not subscription expiry.
void PostBirthdayUserMessage(MessageKind kind, std::string_view nodeText, EngineScreen& screen);

// The title of a sysop report, also its subject: "Upload Report #3", "Times On Report", ...
// Empty for a kind without a sysop report.
std::string SysopReportTitle(MessageKind kind, int messageNumber);

// The area identifier of a message: `field`, or `defaultArea` when the field is not set
// (empty or "H000"); a "J" area as it stands, an "H" area followed by `msgBasePath`; empty
// (no area) when neither is set. At most 128 characters.
std::string ResolveAreaId(std::string_view field, std::string_view defaultArea,
                          std::string_view msgBasePath);

}  // namespace kivo
