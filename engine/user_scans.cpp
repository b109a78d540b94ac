/*
 * Goes through USERS.BBS record by record and posts to the users whose birthday, expiry date or
 * slot conditions fit. Both scans run the same course: prepare the state record and a name list,
 * record the set-up, copy a fitting user into the shared state record, post, report to the sysop
 * from the closed list, then put the scan's state fields back to rest. Progress marks decide what
 * is skipped when a pass is taken up again, so the mark numbers and the order of list, post and
 * mark belong together. Read errors leave as exceptions, after the user file is closed.
 */
#include "engine/user_scans.h"

#include <algorithm>
#include <string>

#include "common/dates.h"
#include "common/midnight_block.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/daily_progress.h"
#include "engine/engine_log.h"
#include "engine/name_list_file.h"
#include "engine/posting/conditions.h"
#include "engine/posting/posting.h"
#include "engine/posting/template_expansion.h"
#include "engine/run_context.h"
#include "engine/slot_posting.h"
#include "engine/status_box.h"
#include "engine/users_bbs.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

constexpr std::string_view kScanningUsersText = "Scanning userbase...";
constexpr std::string_view kNoBirthdaysText = "No Birthday messages to send today...";
constexpr std::string_view kNoSubscriptionsText = "No Subscription messages to send today...";
constexpr std::string_view kNobodyText = "No Users meet conditions for message...";
constexpr std::string_view kResetText = "Reseting Upload/Download counters";
constexpr std::string_view kNotResetText = "Upload/Download counters NOT reset.";

void ShowRecord(EngineScreen& screen, int64_t recordNo) {
  screen.ShowAction(kScanningUsersText);
  screen.ShowResult("Reading user record #" + std::to_string(recordNo));
}

// The users the state record can name: records 0 to kMaxUserRecordNo.
bool Nameable(int64_t recordNo) { return recordNo <= kMaxUserRecordNo; }

// A record without a name (empty, or only blanks) is no user: nobody can be addressed by it.
bool NamesAUser(const UserRecord& user) { return !TrimTrailing(user.name(), ' ').empty(); }

// The places of the scan in the pass's progress: the scan set up, then per user record, then
// its notices and the birthday report.
constexpr DailyMark kBirthdayScanSetUp{DailyStep::kBirthdayScan, 0, 0, 0};
// One place below kAfterUsers, so a scan's "nobody" notice has a mark of its own, apart from the
// report's.
constexpr uint32_t kScanNotices = DailyMark::kAfterUsers - 1;
// Record 0 becomes place 1 and record 41 place 42, which leaves place 0 to the set-up mark.
uint32_t UserPlace(int64_t recordNo) { return static_cast<uint32_t>(recordNo + 1); }

bool LanguageHolds(const ConstMessageConfig& slot, const StateRecord& state) {
  return slot.languageCond() == kAllOrNoChange || slot.languageCond() == state.userLanguage();
}

bool GroupHolds(const ConstMessageConfig& slot, const StateRecord& state) {
  return slot.groupCond() == kAllOrNoChange || slot.groupCond() == state.userGroup();
}

// The flag condition of a slot (its 32 condition characters, CondFlagsString) on the user just
// copied into the state record, kept as flagsMatch (written with the next hand-over).
bool FlagsHold(std::string_view condFlags, StateRecord& state) {
  const bool match = FlagsMatch(condFlags, state);
  state.setFlagsMatch(match);
  return match;
}
bool FlagsHold(const ConstMessageConfig& slot, StateRecord& state) {
  return FlagsHold(CondFlagsString(slot), state);
}

// One object serves one scan. It holds references to the context, the progress and the midnight
// block, which must outlive it. The state record is shared with the posting calls, so the user's
// fields are copied in again for each slot that fits.
class BirthdayAndSubscriptionScan {
 public:
  BirthdayAndSubscriptionScan(RunContext& ctx, std::string_view usersPath,
                              const LocalDateTime& today, DailyProgress& progress)
      : ctx_(ctx),
        progress_(progress),
        state_(ctx.state.view()),
        midnight_(ctx.config.midnight()),
        sysopName_(ctx.config.main().setup().sysopName()),
        usersPath_(usersPath),
        todayNumber_(DayNumber(today.day, today.month, today.year)),
        today_(today) {}

  void Run() {
    // A scan an earlier run of the pass set up is taken up: the pending flags it raised stay,
    // and so do the names of BDAY.TMP whose messages it recorded as made.
    const bool resumed = progress_.Passed(kBirthdayScanSetUp);
    if (!resumed) {
      state_.setBirthdayMsgPending(false);
      state_.setSubsMsgPending(false);
      // The counter stands one above the number of listed names, so 1 means an empty list.
      state_.setBirthdayNameCount(1);
      SaveRunState(ctx_.state);
      ReloadRunState(ctx_.state);
    }

    UsersFile users;
    OpenUsersOrEnd(users, usersPath_, ctx_.screen, ctx_.nodeString);
    if (resumed) {
      birthdays_.Resume(kBirthdayListFile, progress_.listLength());
    } else {
      birthdays_.Create(kBirthdayListFile);
    }
    const WatchedList watched(progress_, birthdays_);
    // Recorded only after the list exists: a run cut off earlier starts the scan afresh, while a
    // mark set too soon would make the next run resume a list that was never created.
    if (!resumed) progress_.Record(kBirthdayScanSetUp);
    // Returning false ends the walk and true goes on to the next record. Record numbers only rise,
    // so the first one that cannot be named ends the scan.
    const ResultCode rc = users.ForEach(0, [&](int64_t recordNo, const UserRecord& user) {
      if (!Nameable(recordNo)) return false;
      if (!NamesAUser(user)) return true;
      if (progress_.Passed(DailyMark::EndOf(DailyStep::kBirthdayScan, UserPlace(recordNo)))) {
        return true;  // done by an earlier run of the pass
      }
      ShowRecord(ctx_.screen, recordNo);
      Birthday(recordNo, user);
      Subscription(recordNo, user);
      return true;
    });
    (void)users.Close();
    // The throw skips the rest of Run, so after a read error there is no report, no reset of the
    // state fields and no deletion of the list here.
    if (!rc.ok()) throw RuntimeError(rc.code(), std::string(usersPath_), "read");

    progress_.Once({DailyStep::kBirthdayScan, kScanNotices, 0, 0}, [&] {
      if (!state_.birthdayMsgPending()) LogLine(LogType::kInfo, kNoBirthdaysText, ctx_.nodeString);
    });
    if (birthdays_.count() > 0 && AnyBirthdaySysopPart()) {
      // Closed before the report is posted, because the report takes its recipients from this
      // file; count() is still asked for afterwards.
      birthdays_.Close();
      // The count of the names written, whatever a message template did with it meanwhile.
      state_.setBirthdayNameCount(ListCounterFor(birthdays_.count()));
      // The report is built from slot 1 even when only another slot, say 4, has its sysop part
      // active.
      PostSysopPart(ctx_, MessageKind::kBirthdayReport, midnight_.birthday(1), sysopName_,
                    DailyUnit(progress_, DailyStep::kBirthdayScan, DailyMark::kAfterUsers, 0));
    }
    progress_.Once({DailyStep::kBirthdayScan, DailyMark::kAfterUsers, 1, 0}, [&] {
      // The notice needs all three signs of an idle scan: no slot raised the pending flag, and
      // both posted counters are zero.
      if (!state_.subsMsgPending() && state_.counter(*CounterIndex("SYSSUBSPOSTED")) == 0 &&
          state_.counter(*CounterIndex("USERSUBSPOSTED")) == 0) {
        LogLine(LogType::kInfo, kNoSubscriptionsText, ctx_.nodeString);
      }
    });

    state_.setBirthdayMsgPending(false);
    state_.setSubsMsgPending(false);
    state_.setBirthdayNameCount(1);
    state_.setBirthdayUserName("");
    state_.setSubsUserName("");
    SaveRunState(ctx_.state);
    birthdays_.Close();
    (void)DeleteFile(kBirthdayListFile);
  }

 private:
  bool AnyBirthdaySysopPart() const {
    for (int n = 1; n <= MidnightBlock::kSlots; ++n) {
      if (midnight_.birthday(n).sysopActive()) return true;
    }
    return false;
  }

  // Tries each birthday slot on one user, so a user can get several messages on the same day. A
  // slot with only its sysop part active copies the user into the state record but posts and lists
  // nothing.
  void Birthday(int64_t recordNo, const UserRecord& user) {
    const bool birthday = BirthdayIsToday(user.birthDate(), today_);
    for (int n = 1; n <= MidnightBlock::kSlots; ++n) {
      const ConstMessageConfig slot = midnight_.birthday(n);
      // Set before the tests, so that a hand-over made for this slot carries its number.
      state_.setEventMsgNo(static_cast<uint16_t>(n));
      if (!birthday || !(slot.sysopActive() || slot.userActive())) continue;

      ctx_.screen.ShowResult("Found user with birthday today");
      CopyUserToState(user, static_cast<int32_t>(recordNo), state_);
      state_.setBirthdayUserName(user.name());
      SaveRunState(ctx_.state);
      if (!slot.userActive()) continue;
      // The flags are tested first because FlagsHold also stores flagsMatch, which must be set
      // even when the language or sex then fails. Birthday slots have no group test here, unlike
      // the subscription slots.
      if (!FlagsHold(slot, state_) || !LanguageHolds(slot, state_) ||
          !SexConditionHolds(SexCode(slot.sexCond()), state_)) {
        continue;
      }
      // Raised outside the recorded post, so it is set even if that post was already made by an
      // earlier run.
      state_.setBirthdayMsgPending(true);
      const DailyUnit unit(progress_, DailyStep::kBirthdayScan, UserPlace(recordNo),
                           static_cast<uint32_t>(n));
      unit.Post(DailyMark::kUserCopy, [&] {
        ctx_.screen.ShowResult("Posting Birthday message");
        // The name and the count go in before the post, so the state handed over already includes
        // this user: the first recipient is posted with a count of 2. Both stand inside the
        // recorded step, so a post that is skipped as made is not listed twice.
        birthdays_.Append(user.name());
        state_.setBirthdayNameCount(ListCounterFor(birthdays_.count()));
        PostThroughStateFile(ctx_.state, [&] {
          ctx_.tally +=
              PostBirthdayUserMessage(MessageKind::kBirthdayUser, ctx_.nodeString, ctx_.screen);
        });
      });
      state_.setBirthdayUserName("");
      state_.setUserRecordNo(0);
      SaveRunState(ctx_.state);
    }
  }

  // Tries each subscription slot on one user. An empty or blank date ends it at once, leaving the
  // state record untouched.
  void Subscription(int64_t recordNo, const UserRecord& user) {
    const std::optional<int32_t> expiry = SubscriptionExpiryDay(user.subscriptionDate());
    if (!expiry) return;
    for (int n = 1; n <= MidnightBlock::kSlots; ++n) {
      const ConstMessageConfig slot = midnight_.subsExpiry(n);
      state_.setSubsMsgNo(static_cast<uint16_t>(n));
      // The match is exact, not "within": with today as day 40000 and a count of 7, only a
      // subscription that expires on day 40007 fits.
      if (todayNumber_ + slot.count() != *expiry) continue;

      ctx_.screen.ShowResult("Found user with Subs date matching msg");
      const std::string name = user.name();
      // CopyUserToState does not carry the name over, so it has to be set separately.
      state_.setUserName(name);
      state_.setSubsUserName(name);
      CopyUserToState(user, static_cast<int32_t>(recordNo), state_);
      SaveRunState(ctx_.state);
      if (FlagsHold(slot, state_) && LanguageHolds(slot, state_) &&
          SexConditionHolds(SexCode(slot.sexCond()), state_) && GroupHolds(slot, state_)) {
        state_.setSubsMsgPending(true);
        // Adding kSlots keeps these units apart from the same user's birthday units: with ten
        // slots, birthday slot 3 is unit 3 and subscription slot 3 is unit 13. Without it, one
        // post would pass for the other.
        const DailyUnit unit(progress_, DailyStep::kBirthdayScan, UserPlace(recordNo),
                             static_cast<uint32_t>(MidnightBlock::kSlots + n));
        // The user message goes out only with the sysop's report: a slot whose sysop part is
        // off posts nothing at all.
        if (slot.sysopActive()) {
          PostSysopPart(ctx_, MessageKind::kSubsExpiry, slot, sysopName_, unit);
          if (slot.userActive()) {
            PostUserPart(ctx_, MessageKind::kSubsExpiry, unit);
            // In a subscription slot a postMonth of 1 asks for the counter reset, and it is
            // reached only when both the sysop and the user part are active.
            if (slot.postMonth() == 1) {
              // The reset has a mark of its own, so a run cut off after the user message can still
              // make the reset without posting again.
              unit.Post(DailyMark::kResetCopy, [&] { ResetTransferCounters(recordNo); });
            }
          }
        }
      }
      state_.setSubsUserName("");
      state_.setUserRecordNo(0);
      SaveRunState(ctx_.state);
    }
    // Changed in memory only; it reaches the state file with a later save.
    state_.setSubsMsgNo(0);
  }

  // The subscription reset: the user's record read afresh (the message's actions may have
  // changed it), the transfer counters set to RemoteAccess's new-user credits, written back.
  // A record that cannot be rewritten (a USERS.BBS the run may read but not write) is logged
  // with the reason, and the scan goes on.
  void ResetTransferCounters(int64_t recordNo) {
    LogLine(LogType::kInfo, kResetText, ctx_.nodeString);
    const uint8_t files = ctx_.configRa->newUserUploadCredit();
    const uint16_t kilobytes = ctx_.configRa->newUserUploadCreditK();
    const ResultCode rc = RewriteUserRecord(usersPath_, recordNo, [&](UserRecord& record) {
      record.setUploads(files);
      record.setDownloads(0);
      record.setUploadsK(kilobytes);
      record.setDownloadsK(0);
    });
    if (!rc.ok()) {
      LogUserRecordFailure("write", recordNo, usersPath_, rc, kNotResetText, ctx_.nodeString);
      // Counted in the run's tally instead of thrown, so one record that cannot be written does
      // not stop the others.
      ++ctx_.tally.failedRecordChanges;
    }
    ReloadRunState(ctx_.state);
    SaveRunState(ctx_.state);
  }

  RunContext& ctx_;
  DailyProgress& progress_;
  // Bound once in the constructor, so the scan relies on reloads refreshing this same record in
  // place.
  StateRecord& state_;
  const MidnightBlock& midnight_;
  const std::string sysopName_;
  const std::string usersPath_;
  // Declared before today_ and therefore initialised first; it must be computed from the
  // constructor's parameter, as today_ has no value yet at that point.
  const int32_t todayNumber_;
  const LocalDateTime today_;
  NameListFile birthdays_;
};

}  // namespace

// No names give 1 and three give 4; from 65534 names on the result stays at 65535 instead of
// wrapping to 0.
uint16_t ListCounterFor(int names) {
  return static_cast<uint16_t>(std::clamp(names + 1, 1, 65535));
}

// On March 7 the piece compared is "03-07", so "03-07-61" matches whatever its year. A date
// shorter than five characters yields a shorter piece, which cannot be equal.
bool BirthdayIsToday(std::string_view birthDate, const LocalDateTime& today) {
  return birthDate.substr(0, 5) == TwoDigits(today.month) + "-" + TwoDigits(today.day);
}

// The fields start at 0, 3 and 6, stepping over the separators: "12-31-99" gives month 12, day 31
// and year 1999.
std::optional<int32_t> SubscriptionExpiryDay(std::string_view subscriptionDate) {
  if (subscriptionDate.empty() || subscriptionDate == "  -  -  ") return std::nullopt;
  const int month = DateFieldNumber(subscriptionDate, 0, 2);
  const int day = DateFieldNumber(subscriptionDate, 3, 2);
  const int year = DateFieldNumber(subscriptionDate, 6, 2) + 1900;
  return DayNumber(day, month, year);
}

void RunBirthdayAndSubscriptionScan(RunContext& ctx, std::string_view usersPath,
                                    const LocalDateTime& today, DailyProgress& progress) {
  BirthdayAndSubscriptionScan(ctx, usersPath, today, progress).Run();
}

void RunAllUsersScan(RunContext& ctx, MessageKind kind, const ConstMessageConfig& slot,
                     std::string_view usersPath, const LocalDateTime& today,
                     DailyProgress& progress, DailyStep step, int slotNo) {
  StateRecord& state = ctx.state.view();
  const std::string sysopName = ctx.config.main().setup().sysopName();
  // The sex code and condition flags depend on the slot alone, so they are worked out once before
  // the walk.
  const int sexCode = SexCode(slot.sexCond());
  const std::string condFlags = CondFlagsString(slot);
  const auto slotPlace = static_cast<uint32_t>(slotNo);
  // The scan's places: set up, 2 + record number for each user, its notice, its report.
  const DailyMark setUp{step, slotPlace, 1, 0};
  const bool resumed = progress.Passed(setUp);
  if (!resumed) {
    // Cleared only for a fresh scan; a resumed one keeps the value found in the state record.
    state.setScanActionsWanted(false);
    SaveRunState(ctx.state);
  }

  UsersFile users;
  OpenUsersOrEnd(users, usersPath, ctx.screen, ctx.nodeString);
  NameListFile recipients;
  if (resumed) {
    // Takes up the list at the length the progress holds, so the names of recorded posts stay in
    // the report.
    recipients.Resume(kScanListFile, progress.listLength());
  } else {
    recipients.Create(kScanListFile);
  }
  const WatchedList watched(progress, recipients);
  // As in the birthday scan, the mark follows the creation of the list it vouches for.
  if (!resumed) progress.Record(setUp);
  const ResultCode rc = users.ForEach(0, [&](int64_t recordNo, const UserRecord& user) {
    if (!Nameable(recordNo)) return false;
    if (!NamesAUser(user)) return true;
    const DailyUnit unit(progress, step, slotPlace, static_cast<uint32_t>(recordNo + 2));
    if (unit.Made(DailyMark::kUserCopy)) return true;  // done by an earlier run of the pass
    ShowRecord(ctx.screen, recordNo);
    // Both limits are inclusive. The test reads the user record directly, so a user outside the
    // range leaves the state record unchanged.
    if (user.security() < slot.minSecLevel() || user.security() > slot.maxSecLevel()) {
      return true;
    }
    state.setScanActionsWanted(true);
    const std::string name = user.name();
    state.setUserName(name);
    CopyUserToState(user, static_cast<int32_t>(recordNo), state);
    // Reads the birth date from the state record, so the copy above must come first.
    const int age = UserAge(state.userBirthDate(), today);
    // The return value is not used; the call is made for the flagsMatch it leaves in the state
    // record that CheckConditions is given.
    FlagsHold(condFlags, state);
    if (CheckConditions(slot, sexCode, age, state) != kConditionsHold) return true;

    unit.Post(DailyMark::kUserCopy, [&] {
      ctx.screen.ShowResult("Posting message");
      // Listed and counted before posting, so the message goes out with this user already in
      // whoToCount.
      recipients.Append(name);
      state.setWhoToCount(ListCounterFor(recipients.count()));
      PostUserPart(ctx, kind);
    });
    return true;
  });
  (void)users.Close();
  if (!rc.ok()) throw RuntimeError(rc.code(), std::string(usersPath), "read");

  // On a resumed scan the whole list decides, not just the users reached in this run.
  if (recipients.count() == 0) {
    progress.Once({step, slotPlace, kScanNotices, 0},
                  [&] { LogLine(LogType::kInfo, kNobodyText, ctx.nodeString); });
  } else {
    // The list must be complete on disk before the report that reads it is posted.
    recipients.Close();
    // The count of the names written, whatever a message template did with it meanwhile.
    state.setWhoToCount(ListCounterFor(recipients.count()));
    PostSysopPart(ctx, kind, slot, sysopName,
                  DailyUnit(progress, step, slotPlace, DailyMark::kAfterUsers));
  }

  // Puts the scan's fields back to their resting values, 1 being the count of an empty list, so
  // that later postings do not carry this slot's values.
  state.setScanActionsWanted(false);
  state.setWhoToCount(1);
  SaveRunState(ctx.state);
  recipients.Close();
  (void)DeleteFile(kScanListFile);
}

}  // namespace kivo
