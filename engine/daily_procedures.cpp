/*
 * Carries out the day's work as a fixed chain of steps driven by RunDailyProcedures, sharing the
 * state record and the progress of the pass. Step skips what an earlier run finished, and
 * DailyUnit does the same for single report copies inside a step. The order carries the data:
 * posts come first, then the day's totals are taken from the daily counters, the day is added into
 * the week, the week is reported, and the daily counters are cleared. State is saved to KIVO.DAT
 * before a step is recorded as done, so a run that resumes finds the results of the steps it
 * skips.
 */
#include "engine/daily_procedures.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "common/report_config.h"
#include "common/text_utils.h"
#include "engine/daily_progress.h"
#include "engine/engine_log.h"
#include "engine/external_programs.h"
#include "engine/posting/posting.h"
#include "engine/run_context.h"
#include "engine/scheduled_posts.h"
#include "engine/slot_posting.h"
#include "engine/status_box.h"
#include "engine/user_scans.h"
#include "engine/users_bbs.h"

namespace kivo {

namespace {

constexpr std::array<std::string_view, 12> kUserCounters = {
    "USERDROPPOSTED",    "USERUPLDPOSTED",    "USERWELCPOSTED",    "USERWDOGPOSTED",
    "USERBDAYPOSTED",    "USERTIMESONPOSTED", "USERKEYWORDPOSTED", "USERNTHCALLPOSTED",
    "USERMONTHLYPOSTED", "USERYEARLYPOSTED",  "USERREGULARPOSTED", "USERSUBSPOSTED"};
constexpr std::array<std::string_view, 12> kSysopCounters = {
    "SYSDROPPOSTED",    "SYSUPLDPOSTED",    "SYSWELCPOSTED",    "SYSWDOGPOSTED",
    "SYSBDAYPOSTED",    "SYSTIMESONPOSTED", "SYSKEYWORDPOSTED", "SYSNTHCALLPOSTED",
    "SYSMONTHLYPOSTED", "SYSYEARLYPOSTED",  "SYSREGULARPOSTED", "SYSSUBSPOSTED"};
// Kept out of kSysopCounters because PostDailyTotalsAndReport may count 1 in its place.
constexpr std::string_view kDailyReportsCounter = "SYSDAILYPOSTED";

constexpr int kCoSysops = 3;

uint16_t Sum(const StateRecord& state, const std::array<std::string_view, 12>& names) {
  uint16_t sum = 0;
  for (std::string_view name : names) {
    // The cast keeps the sum a 16-bit word: 65530 plus 10 gives 4.
    sum = static_cast<uint16_t>(sum + state.counter(CounterIndex(name).value_or(0)));
  }
  return sum;
}

// One report of `kind` to the sysop (copy 0 of `unit`), then to each co-sysop of the report
// record whose name is not blank when its co-sysop copies are on (copies 1 to 3); each post is
// one hand-over.
void PostReportCopies(RunContext& ctx, MessageKind kind, const ConstReportConfig& report,
                      const DailyUnit& unit) {
  StateRecord& state = ctx.state.view();
  auto post = [&](uint8_t copy, const std::string& addressee) {
    unit.Post(copy, [&] {
      state.setReportTo(addressee);
      PostThroughStateFile(ctx.state,
                           [&] { ctx.tally += PostSysopReport(kind, ctx.nodeString, ctx.screen); });
    });
  };
  post(0, ctx.config.main().setup().sysopName());
  if (!report.coSysopFeature()) return;
  // The copy number is the co-sysop's position, not a running count. With names 1 and 3 filled and
  // 2 blank, copies 0, 1 and 3 go out, and a run resuming after copy 1 goes on with 3.
  for (int n = 1; n <= kCoSysops; ++n) {
    const std::string name = report.coSysops(n);
    if (!TrimTrailing(name, ' ').empty()) post(static_cast<uint8_t>(n), name);
  }
}

// The values the weekly counters take when the day's counters are added into them, in the
// order of kWeeklyCounterSources.
DailyProgress::RollUpValues RolledUpWeeklyCounters(const StateRecord& state) {
  DailyProgress::RollUpValues values{};
  for (size_t i = 0; i < kWeeklyCounterSources.size(); ++i) {
    const WeeklyCounterSource& pair = kWeeklyCounterSources[i];
    // Computes without touching the state, so the caller can record the results before setting
    // them.
    values[i] = static_cast<uint16_t>(state.counter(pair.weekly) + state.counter(pair.daily));
  }
  return values;
}

// Runs `work` for `step` unless an earlier run of the pass finished the step, and records the
// step finished.
template <class Work>
void Step(DailyProgress& progress, DailyStep step, Work work) {
  // EndOf sorts behind every place inside the step. A run that died half way therefore enters
  // `work` again, and the finer marks inside it skip the posts already made.
  progress.Once(DailyMark::EndOf(step), work);
}

}  // namespace

// Turning Sunday's 0 into 7 also keeps it apart from a report day of 0, which means never set.
int WeeklyReportDay(const LocalDateTime& date) { return date.dayOfWeek == 0 ? 7 : date.dayOfWeek; }

uint16_t DailyUserMessages(const StateRecord& state) { return Sum(state, kUserCounters); }

uint16_t DailySysopReports(const StateRecord& state) { return Sum(state, kSysopCounters); }

void RollUpWeeklyCounters(RunContext& ctx, DailyProgress& progress) {
  StateRecord& state = ctx.state.view();
  // The values are recorded before any is set: a run that takes the step up sets the same
  // ones again instead of adding the day a second time.
  std::optional<DailyProgress::RollUpValues> values = progress.armedRollUp();
  // Armed values exist here when an earlier run stopped after ArmRollUp but before the step's end
  // was recorded, since Record disarms them.
  if (!values) {
    values = RolledUpWeeklyCounters(state);
    progress.ArmRollUp(*values);
  }
  for (size_t i = 0; i < kWeeklyCounterSources.size(); ++i) {
    state.setCounter(kWeeklyCounterSources[i].weekly, (*values)[i]);
  }
  // Must be saved before Step records the end, which drops the armed values.
  SaveRunState(ctx.state);
}

// The week's total is cleared separately because it lies outside the range; counter 945 in between
// keeps its value. Saving is left to the caller.
void ClearWeeklyCounters(StateRecord& state) {
  for (int index = kFirstWeeklyCounter; index <= kLastWeeklyCounter; ++index) {
    state.setCounter(index, 0);
  }
  state.setCounter(kTotalMsgsWeekCounter, 0);
}

void ClearDailyCounters(StateRecord& state) {
  for (int index = kFirstDailyCounter; index <= kLastDailyCounter; ++index) {
    state.setCounter(index, 0);
  }
}

void PostDailyTotalsAndReport(RunContext& ctx, DailyProgress& progress) {
  StateRecord& state = ctx.state.view();
  const ConstReportConfig daily = ctx.config.midnight().daily();
  const uint16_t userMessages = DailyUserMessages(state);
  state.setCounter(kUserMsgsCounter, userMessages);

  const bool reportCounted = daily.active() || daily.coSysopFeature();
  // Counts 1 however many copies go out. With 12 user messages, 7 sysop reports and the report
  // active, SYSMSGS becomes 8 and TOTALMSGS 20.
  const uint16_t dailyReports =
      reportCounted ? 1 : state.counter(CounterIndex(kDailyReportsCounter).value_or(0));
  const uint16_t sysopMessages = static_cast<uint16_t>(DailySysopReports(state) + dailyReports);
  state.setCounter(kSysMsgsCounter, sysopMessages);
  SaveRunState(ctx.state);
  state.setCounter(kTotalMsgsCounter, static_cast<uint16_t>(userMessages + sysopMessages));
  SaveRunState(ctx.state);

  if (daily.active()) {
    PostReportCopies(ctx, MessageKind::kDailyReport, daily,
                     DailyUnit(progress, DailyStep::kDailyReport, 0, 0));
  }
  SaveRunState(ctx.state);
  ReloadRunState(ctx.state);
}

void RunWeeklyReportDay(RunContext& ctx, int weekDay, DailyProgress& progress) {
  const ConstReportConfig weekly = ctx.config.midnight().weekly();
  // A day of 0 (never set) is no day of the week: the weekly counters then keep growing.
  if (weekly.dayOfWeek() != weekDay) return;
  if (weekly.active()) {
    PostReportCopies(ctx, MessageKind::kWeeklyReport, weekly,
                     DailyUnit(progress, DailyStep::kWeeklyReport, 0, 0));
  }
  // Reached after the copies are recorded as posted, so a run that dies among them leaves the
  // week's figures for the rest.
  ClearWeeklyCounters(ctx.state.view());
  SaveRunState(ctx.state);
}

void RunDailyProcedures(RunContext& ctx, const LocalDateTime& today, DailyProgress& progress) {
  StateRecord& state = ctx.state.view();
  // Major 1 puts this mark behind the place where a new pass stands; with 0, Passed would be true
  // at once and a fresh pass would look resumed.
  const DailyMark started{DailyStep::kBegun, 1, 0, 0};
  if (progress.Passed(started)) {
    ctx.screen.ShowAction("Resuming daily procedures");
    LogLine(LogType::kInfo, "Resuming Daily procedures left unfinished...", ctx.nodeString);
  } else {
    ctx.screen.ShowAction("Starting daily procedures");
    // The date must be on file before the first post. A later run that still read the old date
    // would call Begin, lose the recorded progress and post again.
    state.setLastRunDate(RunDateString(today.year, today.month, today.day));
    SaveRunState(ctx.state);
    progress.Record(started);
    LogLine(LogType::kInfo, "Starting Daily procedures...", ctx.nodeString);
  }

  const std::string usersPath = UsersBbsPath(ctx.configRa->msgBasePath());
  Step(progress, DailyStep::kBirthdayScan,
       [&] { RunBirthdayAndSubscriptionScan(ctx, usersPath, today, progress); });
  Step(progress, DailyStep::kMonthly, [&] {
    RunScheduledPosts(ctx, ScheduleKind::kMonthly, usersPath, today, progress);
    state.setMonthlyMsgNo(0);
    SaveRunState(ctx.state);
  });
  Step(progress, DailyStep::kYearly, [&] {
    RunScheduledPosts(ctx, ScheduleKind::kYearly, usersPath, today, progress);
    state.setYearlyMsgNo(0);
    SaveRunState(ctx.state);
  });
  Step(progress, DailyStep::kRegular, [&] {
    RunScheduledPosts(ctx, ScheduleKind::kRegular, usersPath, today, progress);
    state.setRegularMsgNo(0);
    SaveRunState(ctx.state);
  });

  Step(progress, DailyStep::kDailyReport, [&] { PostDailyTotalsAndReport(ctx, progress); });
  Step(progress, DailyStep::kRollUp, [&] { RollUpWeeklyCounters(ctx, progress); });
  // The daily counters are cleared here, after the roll-up is recorded as done; cleared before it,
  // the day would be missing from the week.
  Step(progress, DailyStep::kWeeklyReport, [&] {
    RunWeeklyReportDay(ctx, WeeklyReportDay(today), progress);
    ClearDailyCounters(state);
    SaveRunState(ctx.state);
  });
  // Reports and counters are already on disk, so a run that dies in an external program loses none
  // of them.
  Step(progress, DailyStep::kExternals, [&] { RunScheduledExternals(ctx, progress); });

  LogLine(LogType::kInfo, "Daily procedures complete.", ctx.nodeString);
  LogBlankLine(ctx.nodeString);
  // If a run dies just before this, the next one that day finds the steps passed and merely logs
  // and finishes.
  progress.Finish();
}

}  // namespace kivo
