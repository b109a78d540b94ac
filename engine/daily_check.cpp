#include "engine/daily_check.h"

#include <string>

#include "common/dates.h"
#include "engine/daily_procedures.h"
#include "engine/daily_progress.h"
#include "engine/slot_posting.h"
#include "engine/state_file.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"

namespace kivo {

void RunDailyCheck(RunContext& ctx) {
  ReloadRunState(ctx.state);
  ReadWholeConfig(ctx.config);
  // One reading of the clock dates the whole pass, so that a pass running over midnight works
  // for one day throughout.
  const LocalDateTime today = CurrentClock().Now();
  const std::string date = RunDateString(today.year, today.month, today.day);
  const bool newDay = date != ctx.state->lastRunDate();
  if (!newDay && !DailyProgress::UnfinishedPassOf(date)) return;

  DailyProgress progress;
  // A run that is still alive works on the pass (another node's, while it runs an external
  // program): it is theirs to finish.
  if (!progress.Acquire()) return;
  if (newDay) {
    progress.Begin(date);
  } else if (!progress.UnfinishedOf(date)) {
    return;  // its owner finished it meanwhile
  }
  RunDailyProcedures(ctx, today, progress);
}

}  // namespace kivo
