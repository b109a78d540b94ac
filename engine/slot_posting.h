// Posting the parts of a message slot from the engine core: the sysop part (a report to the
// sysop and one copy for each named co-sysop) and the user part (the message to the caller),
// with the hand-over of the state record around every posting call. The session events and
// the counting triggers both post through here.
//
// Each posting call is one hand-over of the state record through KIVO.DAT
// (PostThroughStateFile of engine/state_file.h). A posting that fails (a missing template, a
// locked base) is reported by the posting routines and stops nothing here.
//
// The caller sets the message number of the kind (eventMsgNo, timesOnMsgNo, ...) in the run's
// state record before it posts a part; this file sets only reportTo.
//
// In the daily pass each part belongs to a unit of the pass's progress (daily_progress.h): the
// report to the sysop is its copy 0, the co-sysops' copies 1 to 3, the user message its user
// copy, and a copy an earlier run of the pass made is not made again. Outside it (the default
// unit) every copy is made.
#pragma once

#include <string_view>

#include "common/message_config.h"
#include "common/message_kinds.h"
#include "engine/daily_progress.h"
#include "engine/state_file.h"

namespace kivo {

struct RunContext;

// The sysop part of `slot`: reportTo := `sysopName` and a sysop report of `kind`; then, when
// the slot's co-sysop feature is on, the same report for each of co-sysops 1 to 3 whose name
// is not blank, with reportTo := that name. Each report is one hand-over.
void PostSysopPart(RunContext& ctx, MessageKind kind, const ConstMessageConfig& slot,
                   std::string_view sysopName, const DailyUnit& unit = {});

// The user part: one user message of `kind`, in one hand-over.
void PostUserPart(RunContext& ctx, MessageKind kind, const DailyUnit& unit = {});

}  // namespace kivo
