// The counting triggers of a new session that is not a watchdog session: the times-on, keyword
// and Nth-call messages, in that order, each walking its ten slots of KIVO.CFG as it stands.
//
//   times on (kind 9)   the caller's number of calls equals the slot's count; not for an
//                       excluded caller, nor after an incomplete logon
//   keyword (kind 10)   a line of the last session (from its "on-line at" line to the end of
//                       the log) holds the slot's keyword, as stored and case-sensitive
//   Nth call (kind 12)  the count is not 0 and the number of calls is a multiple of it
//
// The whole 32-bit number of calls is compared, never its low 16 bits. An excluded caller gets
// no counting-trigger message of any kind, not even a sysop report. A slot that fires posts its
// sysop report with the co-sysop copies and then its user message, with timesOnMsgNo,
// keywordMsgNo or nthCallMsgNo the slot's number; each number is 0 again when its kind is done.
//
// Called once per such session by the per-caller pass, after a second successful lookup of
// the caller in USERS.BBS, with the run's state record written to KIVO.DAT; the pass reads
// KIVO.DAT back afterwards.
#pragma once

namespace kivo {

struct RunContext;

void RunCountingTriggers(RunContext& ctx);

}  // namespace kivo
