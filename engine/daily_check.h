// The daily check: the run step that, on the first run of a calendar day, performs the daily
// procedures. It follows the no-caller step or the per-caller pass in every run.
//
// It reads KIVO.DAT and all three blocks of KIVO.CFG afresh (a configuration saved with the
// editor since start-up counts), then compares today's date, month "/" day "/" four-digit year
// without leading zeros, with the date of the last daily pass in KIVO.DAT. Any other date, an
// earlier one too, starts the daily procedures (daily_procedures.h) for today. The same date
// ends the check, unless the day's pass is unfinished (daily_progress.h): a run that died in
// it, or stopped on a run-time error, left the rest to this run, which takes the pass up where
// it was left, unless its owner is still alive. KIVO.DAT, KIVO.CFG or KIVODAY.DAT that cannot
// be read ends the run with a RuntimeError.
#pragma once

#include "engine/run_context.h"

namespace kivo {

void RunDailyCheck(RunContext& ctx);

}  // namespace kivo
