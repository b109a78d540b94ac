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
// A save that fails is logged and ends nothing, but for a full disk: after its log lines (the
// reason line says "disk full") the routine ends the run with the run-time error 101, since no
// later message could be saved either (the daily pass takes the message up again at the next
// run).
#pragma once

#include <string>
#include <string_view>

#include "common/message_kinds.h"
#include "engine/posting/posting_tally.h"
#include "engine/status_box.h"

namespace kivo {

// Each routine answers what it came to for the run's tally (engine/posting/posting_tally.h).
//
// Every failure is logged with the file or area and the reason in words, behind the text the
// log watchers know: "Msg template file does NOT exist! (C:\KIVO\TPL\SYSWELC.MSG: not found)",
// "Unable to open Msg base : H001C:\RA\MSGBASE\ (Hudson board 1 in C:\RA\MSGBASE\: access
// denied)", and below the four lines of "Error saving Sysop message!" one line "Reason: ..."
// naming the area and the reason.

// Posts one sysop report of `kind` to reportTo of the state record. The steps are logged with
// `nodeText` and shown on `screen`.
PostingTally PostSysopReport(MessageKind kind, std::string_view nodeText, EngineScreen& screen);
// Posts one user message of `kind`.
PostingTally PostUserMessage(MessageKind kind, std::string_view nodeText, EngineScreen& screen);
// For the birthday scan: shows the action "Posting......", then posts the user message when
// birthdayMsgPending is set, the user part of birthday message eventMsgNo is active, and the
// kind is not subscription expiry.
PostingTally PostBirthdayUserMessage(MessageKind kind, std::string_view nodeText,
                                     EngineScreen& screen);

// The title of a sysop report, also its subject: "Upload Report #3", "Times On Report", ...
// Empty for a kind without a sysop report.
std::string SysopReportTitle(MessageKind kind, int messageNumber);

// The area identifier of a message: `field`, or `defaultArea` when the field is not set
// (empty or "H000"); a "J" area as it stands, an "H" area followed by `msgBasePath`; empty
// (no area) when neither is set. At most 128 characters.
std::string ResolveAreaId(std::string_view field, std::string_view defaultArea,
                          std::string_view msgBasePath);

}  // namespace kivo
