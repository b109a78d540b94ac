#include "engine/daily_check.h"

#include <string>

#include "common/dates.h"
#include "engine/daily_procedures.h"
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
  if (RunDateString(today.year, today.month, today.day) == ctx.state->lastRunDate()) return;
  RunDailyProcedures(ctx, today);
}

}  // namespace kivo
