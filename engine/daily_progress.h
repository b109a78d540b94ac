// The progress of the daily pass: what the day's daily procedures have done so far, kept in
// KIVODAY.DAT in the current directory, so that a run that dies in the middle of the pass
// (killed, a power cut, a run-time error, a full disk) leaves the rest of it to the next run
// on the same day, which does what is left and nothing twice.
//
// The pass is a sequence of places in a fixed order (DailyMark): the steps of the daily
// procedures, and inside them the slots, the user records of a scan and the copies of each
// post. After each post, and after each step that must not be done twice, the place is
// recorded as passed before the pass goes on; a run that takes the pass up again skips every
// place up to the last one recorded. A post the run died in (saved but not yet recorded) is
// made again, so at most the one message being saved at that moment may end up twice. Steps
// that only set values (a message number, a day, counters cleared) are simply done again;
// the one step that adds (the day's counters into the week's) records the values it sets
// before it sets them (ArmRollUp) and sets those again when it is taken up.
//
// Each place is committed to disk before the pass goes on (two copies written in turn, see
// daily_progress_record.h). The run working on a pass holds a lock on KIVODAY.DAT for as long
// as it works on it, also while an external program runs: another run finds a pass with a
// live owner busy and leaves it alone, and takes up only a pass whose owner died (nobody holds
// the lock). The lock is an fcntl lock and dies with its holder.
//
// A default-made DailyProgress tracks nothing: every place counts as not passed and nothing is
// recorded (the posts of a step run outside a daily pass, as in tests).
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/daily_progress_record.h"
#include "platform/shared_file.h"

namespace kivo {

class NameListFile;

inline constexpr std::string_view kDailyProgressFileName = "KIVODAY.DAT";

// The steps of the daily pass, in their order.
enum class DailyStep : uint8_t {
  kBegun = 0,         // the pass is started, the date of the last daily pass set
  kBirthdayScan = 1,  // the birthday and subscription scan and the birthday report
  kMonthly = 2,
  kYearly = 3,
  kRegular = 4,
  kDailyReport = 5,   // the day's totals and the daily report
  kRollUp = 6,        // the day's counters added into the week's
  kWeeklyReport = 7,  // the weekly report day and the counters cleared
  kExternals = 8,
};

// A place in the pass, ordered by step, then major, then minor, then copy:
// - birthday scan: major 0 the scan set up, 1 + user record for a user (minor: birthday slot
//   1..10, subscription slot 11..20), kAfterUsers the birthday report;
// - monthly, yearly, regular: major = slot; minor 0 the one-addressee parts, 1 an "@all" scan
//   set up, 2 + user record for a user of it, kAfterUsers its report;
// - externals: major 1 regular, 2 monthly, 3 yearly; minor = entry.
// Copy: 0 the report to the sysop, 1 to 3 the co-sysops' copies, kUserCopy the user message,
// kResetCopy the subscription's counter reset.
struct DailyMark {
  static constexpr uint32_t kAfterUsers = std::numeric_limits<uint32_t>::max() - 1;
  static constexpr uint32_t kEnd = std::numeric_limits<uint32_t>::max();
  static constexpr uint8_t kUserCopy = 4;
  static constexpr uint8_t kResetCopy = 5;
  static constexpr uint8_t kLastCopy = std::numeric_limits<uint8_t>::max();

  DailyStep step = DailyStep::kBegun;
  uint32_t major = 0;
  uint32_t minor = 0;
  uint8_t copy = 0;

  friend auto operator<=>(const DailyMark&, const DailyMark&) = default;

  // The place behind everything of `step`: passed once the whole step is done.
  static DailyMark EndOf(DailyStep step) { return {step, kEnd, kEnd, kLastCopy}; }
  // The place behind everything of one major number (a user record, a slot) of `step`.
  static DailyMark EndOf(DailyStep step, uint32_t major) { return {step, major, kEnd, kLastCopy}; }
};

class DailyProgress {
 public:
  DailyProgress() = default;
  DailyProgress(const DailyProgress&) = delete;
  DailyProgress& operator=(const DailyProgress&) = delete;

  // Whether KIVODAY.DAT records a pass that is not finished, whoever works on it (a read
  // without the lock, for start-up; a missing or unreadable file records none).
  static bool AnyUnfinishedPass();
  // Whether KIVODAY.DAT records an unfinished pass of `date` (a read without the lock).
  static bool UnfinishedPassOf(std::string_view date);

  // Takes KIVODAY.DAT for this run, creating it when missing: opens it, takes the owner's lock
  // and reads the record. False when a run that is still alive holds it: this run then leaves
  // the pass alone and the object tracks nothing. Throws RuntimeError when the file cannot be
  // opened, created or read.
  bool Acquire();
  bool tracking() const { return file_.isOpen(); }

  // Whether the record holds a pass of `date` that is not finished.
  bool UnfinishedOf(std::string_view date) const;
  // Starts a pass of `date` from its beginning, committed.
  void Begin(std::string_view date);
  // Marks the pass finished, committed.
  void Finish();

  // Whether an earlier run of this pass got past `mark` (false when not tracking).
  bool Passed(const DailyMark& mark) const;
  // Records `mark` as passed, with the length the watched list has now; committed before it
  // returns. Nothing when not tracking.
  void Record(const DailyMark& mark);
  // Does `work` unless `mark` was passed, then records it.
  template <class Work>
  void Once(const DailyMark& mark, Work work) {
    if (Passed(mark)) return;
    work();
    Record(mark);
  }

  // The name list being written, whose length every recorded place notes (none: 0).
  void Watch(const NameListFile* list) { watched_ = list; }
  // The length of the watched list noted at the last place passed.
  uint64_t listLength() const { return tracking() ? current_->listLength() : 0; }

  // The roll-up of the weekly counters: the values it sets, recorded before they are set, or
  // none when no roll-up is under way.
  using RollUpValues = std::array<uint16_t, DailyProgressRecord::kRollUpCounters>;
  void ArmRollUp(const RollUpValues& values);
  std::optional<RollUpValues> armedRollUp() const;

 private:
  DailyMark last() const;
  void Commit();

  SharedFile file_;
  OwnedRecord<DailyProgressRecord> current_;
  int nextCopy_ = 0;  // which of the two copies the next commit writes
  const NameListFile* watched_ = nullptr;
};

// Watches `list` (DailyProgress::Watch) for the lifetime of the object.
class WatchedList {
 public:
  WatchedList(DailyProgress& progress, const NameListFile& list) : progress_(progress) {
    progress_.Watch(&list);
  }
  ~WatchedList() { progress_.Watch(nullptr); }
  WatchedList(const WatchedList&) = delete;
  WatchedList& operator=(const WatchedList&) = delete;

 private:
  DailyProgress& progress_;
};

// A unit of the pass whose posts are made at most once: the posts of one user record in one
// slot, or of one report. Post(copy, post) runs `post` unless an earlier run of the pass made
// that copy, and records it made. A default-made unit tracks nothing and runs every post.
class DailyUnit {
 public:
  DailyUnit() = default;
  DailyUnit(DailyProgress& progress, DailyStep step, uint32_t major, uint32_t minor)
      : progress_(&progress), mark_{step, major, minor, 0} {}

  bool Made(uint8_t copy) const { return progress_ != nullptr && progress_->Passed(At(copy)); }
  template <class Work>
  void Post(uint8_t copy, Work post) const {
    if (progress_ == nullptr) {
      post();
    } else {
      progress_->Once(At(copy), post);
    }
  }

 private:
  DailyMark At(uint8_t copy) const { return {mark_.step, mark_.major, mark_.minor, copy}; }

  DailyProgress* progress_ = nullptr;
  DailyMark mark_;
};

}  // namespace kivo
