// MidnightBlock: block 2 of KIVO.CFG (33561 bytes), a view over its bytes: the daily and
// weekly sysop reports and the five groups of ten message slots posted once a day, followed
// by one reserved byte (always 0, carried unchanged).
//
// Slot n (1..10) of a group that starts at G lies at G + 661 * (n - 1).
#pragma once

#include "common/config_index.h"
#include "common/message_config.h"
#include "common/record_view.h"
#include "common/report_config.h"

namespace kivo {

class MidnightBlock : public RecordView {
 public:
  static constexpr size_t kSize = 33561;
  static constexpr int kSlots = 10;
  static constexpr size_t kGroupSize = kSlots * MessageConfig::kSize;
  static constexpr size_t kDaily = 0;
  static constexpr size_t kWeekly = kDaily + ReportConfig::kDailySize;
  // First slot of each group.
  static constexpr size_t kRegular = kWeekly + ReportConfig::kWeeklySize;
  static constexpr size_t kYearly = kRegular + kGroupSize;
  static constexpr size_t kMonthly = kYearly + kGroupSize;
  static constexpr size_t kSubsExpiry = kMonthly + kGroupSize;
  static constexpr size_t kBirthday = kSubsExpiry + kGroupSize;
  static constexpr size_t kReserved = kBirthday + kGroupSize;
  using RecordView::RecordView;

  // The parts: read-only views from a const block, writable ones from a block that may be
  // written.
  ConstReportConfig daily() const {
    return ConstReportConfig(data() + kDaily, ReportConfig::kDailySize);
  }
  ReportConfig daily() { return ReportConfig(data() + kDaily, ReportConfig::kDailySize); }
  ConstReportConfig weekly() const {
    return ConstReportConfig(data() + kWeekly, ReportConfig::kWeeklySize);
  }
  ReportConfig weekly() { return ReportConfig(data() + kWeekly, ReportConfig::kWeeklySize); }

  ConstMessageConfig regular(int n) const { return Slot(kRegular, n); }
  MessageConfig regular(int n) { return Slot(kRegular, n); }
  ConstMessageConfig yearly(int n) const { return Slot(kYearly, n); }
  MessageConfig yearly(int n) { return Slot(kYearly, n); }
  ConstMessageConfig monthly(int n) const { return Slot(kMonthly, n); }
  MessageConfig monthly(int n) { return Slot(kMonthly, n); }
  ConstMessageConfig subsExpiry(int n) const { return Slot(kSubsExpiry, n); }
  MessageConfig subsExpiry(int n) { return Slot(kSubsExpiry, n); }
  // All ten birthday messages share the sysop part of message 1 in the editor.
  ConstMessageConfig birthday(int n) const { return Slot(kBirthday, n); }
  MessageConfig birthday(int n) { return Slot(kBirthday, n); }
  // Slot n (1..10) of the group whose first slot is at `first`; n outside 1..10 throws
  // std::out_of_range.
  ConstMessageConfig Slot(size_t first, int n) const {
    return Sub<ConstMessageConfig>(ElementOffset(first, MessageConfig::kSize, n, kSlots));
  }
  MessageConfig Slot(size_t first, int n) {
    return WritableSub<MessageConfig>(ElementOffset(first, MessageConfig::kSize, n, kSlots));
  }
};

static_assert(MidnightBlock::kRegular == 510);
static_assert(MidnightBlock::kReserved + 1 == MidnightBlock::kSize);

}  // namespace kivo
