// The daily procedures: the work of the first run of a calendar day, in its order.
//
//  1. the date of this pass becomes the date of the last daily pass, written to KIVO.DAT
//     before anything is posted (the pass is not started again the same day);
//  2. the birthday and subscription-expiry scan of USERS.BBS (user_scans.h);
//  3. the monthly, yearly and regular posts (scheduled_posts.h), each kind's message number
//     reset to 0 afterwards;
//  4. the day's totals USERMSGS, SYSMSGS and TOTALMSGS, and the daily report;
//  5. every daily counter added into its weekly counter;
//  6. on the weekly report's day of the week the weekly report, and the weekly counters
//     cleared whether the report is on or off;
//  7. all 28 daily counters cleared;
//  8. the scheduled external programs (external_programs.h).
//
// The reports go to the sysop and to each named co-sysop of their record, one hand-over of the
// state record through KIVO.DAT each; a posting that fails is logged by the posting routines
// and stops nothing here (but a full disk, which ends the run). Counters are 16-bit words and
// wrap as such.
//
// The pass keeps its progress (daily_progress.h) as it goes: every step, and every post inside
// one, is recorded when done, so a run that died in the pass, or stopped on a run-time error,
// leaves the rest to the next run on the same day, which logs "Resuming Daily procedures left
// unfinished..." instead of the starting line and does only what is left. So does a USERS.BBS
// that cannot be opened: the run ends at screen 8, and the next run of the day tries again.
#pragma once

#include <cstdint>

#include "common/state_record.h"
#include "platform/clock.h"

namespace kivo {

struct RunContext;
class DailyProgress;

// The day of the week counted as the weekly report's field counts it: 1 Monday .. 7 Sunday.
int WeeklyReportDay(const LocalDateTime& date);

// The sum of the twelve user-message counters of the day (USERDROPPOSTED ... USERSUBSPOSTED).
uint16_t DailyUserMessages(const StateRecord& state);
// The sum of the twelve sysop-report counters of the day (SYSDROPPOSTED ... SYSSUBSPOSTED),
// without the daily reports (SYSDAILYPOSTED).
uint16_t DailySysopReports(const StateRecord& state);

// Step 5: adds each daily counter into its weekly counter, and writes KIVO.DAT. The values are
// recorded in the pass's progress first, so that taking the step up again sets them again.
void RollUpWeeklyCounters(RunContext& ctx, DailyProgress& progress);
// Sets the weekly counters (918..944 and 946), or the daily ones (890..917), to 0.
void ClearWeeklyCounters(StateRecord& state);
void ClearDailyCounters(StateRecord& state);

// Steps 4: the totals, then the daily report when it is active. With the report active, or
// only its co-sysop copies switched on, SYSMSGS counts the report about to be posted as one
// message; otherwise it counts the daily reports already posted.
void PostDailyTotalsAndReport(RunContext& ctx, DailyProgress& progress);
// Step 6 for the day of the week `weekDay` (1 Monday .. 7 Sunday).
void RunWeeklyReportDay(RunContext& ctx, int weekDay, DailyProgress& progress);

// All the steps, for the date `today` (the date of this pass), from the beginning of a pass
// just begun or from where `progress` says an earlier run left it; the pass is marked finished
// at the end.
void RunDailyProcedures(RunContext& ctx, const LocalDateTime& today, DailyProgress& progress);

}  // namespace kivo
