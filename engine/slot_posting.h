// Posting the parts of a message slot from the engine core: the sysop part (a report to the
// sysop and one copy for each named co-sysop) and the user part (the message to the caller),
// with the hand-over of the state record around every posting call. The session events and
// the counting triggers both post through here.
//
// The engine core and the posting routines each keep a copy of the state record and meet
// only in KIVO.DAT: before every call of PostSysopReport or PostUserMessage the run's copy is
// written to the file, and afterwards the file is read back into the run's copy, which is
// written again so that the two agree whatever the posting did. A posting that fails (a
// missing template, a locked base) is reported by the posting routines and stops nothing here.
//
// The caller sets the message number of the kind (eventMsgNo, timesOnMsgNo, ...) in the run's
// state record before it posts a part; this file sets only reportTo.
#pragma once

#include <memory>
#include <string_view>

#include "common/kivo_config.h"
#include "common/message_config.h"
#include "common/message_kinds.h"

namespace kivo {

struct RunContext;

// Writes the run's state record to KIVO.DAT.
void SaveRunState(RunContext& ctx);
// Reads KIVO.DAT into the run's state record. The file exists while a session is handled; one
// that cannot be opened ends the run with the run-time error of the open.
void ReloadRunState(RunContext& ctx);

// Blocks 1 and 2 of KIVO.CFG as they stand now, so that a configuration saved while the
// engine runs is used at once; the start-up copy of the run when the file cannot be read.
std::unique_ptr<KivoConfig> CurrentConfig(const RunContext& ctx);

// The sysop part of `slot`: reportTo := `sysopName` and a sysop report of `kind`; then, when
// the slot's co-sysop feature is on, the same report for each of co-sysops 1 to 3 whose name
// is not blank, with reportTo := that name. Each report is one hand-over.
void PostSysopPart(RunContext& ctx, MessageKind kind, const MessageConfig& slot,
                   std::string_view sysopName);

// The user part: one user message of `kind`, in one hand-over.
void PostUserPart(RunContext& ctx, MessageKind kind);

}  // namespace kivo
