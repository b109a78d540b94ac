#include "engine/daily_procedures.h"

#include <array>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "common/report_config.h"
#include "common/text_utils.h"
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
constexpr std::string_view kDailyReportsCounter = "SYSDAILYPOSTED";

constexpr int kCoSysops = 3;

uint16_t Sum(const StateRecord& state, const std::array<std::string_view, 12>& names) {
  uint16_t sum = 0;
  for (std::string_view name : names) {
    sum = static_cast<uint16_t>(sum + state.counter(CounterIndex(name).value_or(0)));
  }
  return sum;
}

// One report of `kind` to the sysop, then to each co-sysop of the report record whose name is
// not blank when its co-sysop copies are on; each post is one hand-over.
void PostReportCopies(RunContext& ctx, MessageKind kind, const ConstReportConfig& report) {
  StateRecord& state = ctx.state.view();
  auto post = [&](const std::string& addressee) {
    state.setReportTo(addressee);
    PostThroughStateFile(ctx.state,
                         [&] { ctx.tally += PostSysopReport(kind, ctx.nodeString, ctx.screen); });
  };
  post(ctx.config.main().setup().sysopName());
  if (!report.coSysopFeature()) return;
  for (int n = 1; n <= kCoSysops; ++n) {
    const std::string name = report.coSysops(n);
    if (!TrimTrailing(name, ' ').empty()) post(name);
  }
}

}  // namespace

int WeeklyReportDay(const LocalDateTime& date) { return date.dayOfWeek == 0 ? 7 : date.dayOfWeek; }

uint16_t DailyUserMessages(const StateRecord& state) { return Sum(state, kUserCounters); }

uint16_t DailySysopReports(const StateRecord& state) { return Sum(state, kSysopCounters); }

void RollUpWeeklyCounters(StateRecord& state) {
  for (const WeeklyCounterSource& pair : kWeeklyCounterSources) {
    state.setCounter(pair.weekly,
                     static_cast<uint16_t>(state.counter(pair.weekly) + state.counter(pair.daily)));
  }
}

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

void PostDailyTotalsAndReport(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  const ConstReportConfig daily = ctx.config.midnight().daily();
  const uint16_t userMessages = DailyUserMessages(state);
  state.setCounter(kUserMsgsCounter, userMessages);

  const bool reportCounted = daily.active() || daily.coSysopFeature();
  const uint16_t dailyReports =
      reportCounted ? 1 : state.counter(CounterIndex(kDailyReportsCounter).value_or(0));
  const uint16_t sysopMessages = static_cast<uint16_t>(DailySysopReports(state) + dailyReports);
  state.setCounter(kSysMsgsCounter, sysopMessages);
  SaveRunState(ctx.state);
  state.setCounter(kTotalMsgsCounter, static_cast<uint16_t>(userMessages + sysopMessages));
  SaveRunState(ctx.state);

  if (daily.active()) PostReportCopies(ctx, MessageKind::kDailyReport, daily);
  SaveRunState(ctx.state);
  ReloadRunState(ctx.state);
}

void RunWeeklyReportDay(RunContext& ctx, int weekDay) {
  const ConstReportConfig weekly = ctx.config.midnight().weekly();
  // A day of 0 (never set) is no day of the week: the weekly counters then keep growing.
  if (weekly.dayOfWeek() != weekDay) return;
  if (weekly.active()) PostReportCopies(ctx, MessageKind::kWeeklyReport, weekly);
  ClearWeeklyCounters(ctx.state.view());
  SaveRunState(ctx.state);
}

void RunDailyProcedures(RunContext& ctx, const LocalDateTime& today) {
  StateRecord& state = ctx.state.view();
  ctx.screen.ShowAction("Starting daily procedures");
  state.setLastRunDate(RunDateString(today.year, today.month, today.day));
  SaveRunState(ctx.state);
  LogLine(LogType::kInfo, "Starting Daily procedures...", ctx.nodeString);

  const std::string usersPath = UsersBbsPath(ctx.configRa->msgBasePath());
  RunBirthdayAndSubscriptionScan(ctx, usersPath, today);

  RunScheduledPosts(ctx, ScheduleKind::kMonthly, usersPath, today);
  state.setMonthlyMsgNo(0);
  SaveRunState(ctx.state);
  RunScheduledPosts(ctx, ScheduleKind::kYearly, usersPath, today);
  state.setYearlyMsgNo(0);
  SaveRunState(ctx.state);
  RunScheduledPosts(ctx, ScheduleKind::kRegular, usersPath, today);
  state.setRegularMsgNo(0);
  SaveRunState(ctx.state);

  PostDailyTotalsAndReport(ctx);

  RollUpWeeklyCounters(state);
  SaveRunState(ctx.state);
  RunWeeklyReportDay(ctx, WeeklyReportDay(today));
  ClearDailyCounters(state);
  SaveRunState(ctx.state);

  RunScheduledExternals(ctx);

  LogLine(LogType::kInfo, "Daily procedures complete.", ctx.nodeString);
  LogBlankLine(ctx.nodeString);
}

}  // namespace kivo
