/*
 * Walks the slots of one schedule and posts those due on the given day, with a single loop for the
 * monthly, yearly and regular kinds. A table entry per schedule supplies the slot reader, the
 * message number setter and the progress step in which the loop differs. The state record carries
 * the slot number, addressee and name count to the posting calls, so these are set before a part
 * is posted. The daily progress decides which slots and copies are still to be made, which lets an
 * interrupted pass be taken up again.
 */
#include "engine/scheduled_posts.h"

#include <string>

#include "common/dates.h"
#include "common/midnight_block.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/daily_progress.h"
#include "engine/name_list_file.h"
#include "engine/posting/template_expansion.h"
#include "engine/run_context.h"
#include "engine/slot_posting.h"
#include "engine/status_box.h"
#include "engine/user_scans.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

// The member pointers are applied to the midnight block and the state record inside the loop, so
// another schedule needs an entry here and a case in both switches, not another loop.
struct Schedule {
  std::string_view checkingText;
  DailyStep step;
  ConstMessageConfig (MidnightBlock::*slot)(int) const;
  void (StateRecord::*setMsgNo)(uint16_t);
};

// The entries are function statics, so the returned reference stays valid for the whole run.
const Schedule& ScheduleOf(ScheduleKind schedule) {
  static const Schedule kMonthly{"Checking monthly msgs", DailyStep::kMonthly,
                                 &MidnightBlock::monthly, &StateRecord::setMonthlyMsgNo};
  static const Schedule kYearly{"Checking yearly msgs", DailyStep::kYearly, &MidnightBlock::yearly,
                                &StateRecord::setYearlyMsgNo};
  static const Schedule kRegular{"Checking regular msgs", DailyStep::kRegular,
                                 &MidnightBlock::regular, &StateRecord::setRegularMsgNo};
  switch (schedule) {
    case ScheduleKind::kMonthly:
      return kMonthly;
    case ScheduleKind::kYearly:
      return kYearly;
    case ScheduleKind::kRegular:
      break;
  }
  return kRegular;
}

// The sysop part of a slot that posts to one addressee: SCAN.TMP lists that addressee for the
// report, and the report's name count says so.
void PostSingleAddresseeReport(RunContext& ctx, MessageKind kind, const ConstMessageConfig& slot,
                               const std::string& sysopName, const DailyUnit& unit) {
  // SCAN.TMP has to be written before the report is posted and is deleted only after the co-sysop
  // copies, since they are posted in the same call.
  StateRecord& state = ctx.state.view();
  state.setReportTo(sysopName);
  WriteOneNameList(kScanListFile, slot.postTo());
  if (slot.sysopActive()) {
    // The count is in its list counter form only while the report is posted; afterwards the plain
    // 1 is put back and saved.
    state.setWhoToCount(ListCounterFor(1));
    PostSysopPart(ctx, kind, slot, sysopName, unit);
    state.setWhoToCount(1);
    SaveRunState(ctx.state);
  }
  (void)DeleteFile(kScanListFile);
}

}  // namespace

MessageKind ScheduleMessageKind(ScheduleKind schedule) {
  switch (schedule) {
    case ScheduleKind::kMonthly:
      return MessageKind::kMonthly;
    case ScheduleKind::kYearly:
      return MessageKind::kYearly;
    case ScheduleKind::kRegular:
      break;
  }
  return MessageKind::kRegular;
}

bool PostsToAllUsers(std::string_view postTo) { return UpperCase(postTo) == "@ALL"; }

bool RegularPostDue(int32_t lastPost, int count, int32_t today) {
  // Zero marks a slot that has never posted, so it is due whatever its interval. The sum below is
  // made in 64 bits because a large day number plus the interval could overflow 32.
  if (lastPost == 0) return true;
  // Exactly every `count` days: a due day without a daily pass is not made up later.
  return static_cast<int64_t>(today) == static_cast<int64_t>(lastPost) + count;
}

// The day must match exactly: a monthly slot set to day 31 is passed over in April, and a yearly
// one set to 29 February comes up only in leap years.
bool ScheduledPostDue(ScheduleKind schedule, const ConstMessageConfig& slot, int32_t lastPost,
                      const LocalDateTime& today) {
  switch (schedule) {
    case ScheduleKind::kMonthly:
      return slot.postDay() == today.day;
    case ScheduleKind::kYearly:
      return slot.postDay() == today.day && slot.postMonth() == today.month;
    case ScheduleKind::kRegular:
      break;
  }
  return RegularPostDue(lastPost, slot.count(), DayNumber(today.day, today.month, today.year));
}

void RunScheduledPosts(RunContext& ctx, ScheduleKind schedule, std::string_view usersPath,
                       const LocalDateTime& today, DailyProgress& progress) {
  const Schedule& info = ScheduleOf(schedule);
  const MessageKind kind = ScheduleMessageKind(schedule);
  const bool regular = schedule == ScheduleKind::kRegular;
  StateRecord& state = ctx.state.view();
  const std::string sysopName = ctx.config.main().setup().sysopName();

  for (int n = 1; n <= MidnightBlock::kSlots; ++n) {
    const auto slotPlace = static_cast<uint32_t>(n);
    // A slot an earlier run of the pass got past is done.
    if (progress.Passed(DailyMark::EndOf(info.step, slotPlace))) continue;
    // Both parts of a slot with one addressee share this unit at place 0; their copy numbers keep
    // them apart.
    const DailyUnit oneAddressee(progress, info.step, slotPlace, 0);
    const ConstMessageConfig slot = (ctx.config.midnight().*info.slot)(n);
    ctx.screen.ShowAction(kScanningText);
    ctx.screen.ShowResult(info.checkingText);
    (state.*info.setMsgNo)(static_cast<uint16_t>(n));
    SaveRunState(ctx.state);

    // The last posting day is handed over for all three schedules, though only the regular test
    // uses it.
    const bool due = ScheduledPostDue(schedule, slot, state.regularLastPost(n), today);
    if (!due) continue;
    const bool toAll = PostsToAllUsers(slot.postTo());
    const bool anyPart = slot.sysopActive() || slot.userActive();
    // An "@all" slot's report follows its scan; a regular slot's sysop part also wants one of
    // its parts (or its co-sysop copies) switched on.
    if (!toAll && (!regular || anyPart || slot.coSysopFeature())) {
      PostSingleAddresseeReport(ctx, kind, slot, sysopName, oneAddressee);
    }
    if (slot.userActive()) {
      if (toAll) {
        RunAllUsersScan(ctx, kind, slot, usersPath, today, progress, info.step, n);
      } else {
        // The one message to the named addressee carries no actions.
        state.setScanActionsWanted(false);
        PostUserPart(ctx, kind, oneAddressee);
      }
    }
    if (regular && anyPart) {
      // Stored after the posts: if the run breaks off before this, the old day remains, the slot
      // still tests as due for the same date, and the progress holds back the copies already made.
      state.setRegularLastPost(n, DayNumber(today.day, today.month, today.year));
      SaveRunState(ctx.state);
    }
  }
}

}  // namespace kivo
