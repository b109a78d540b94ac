/*
 * Prints a group of message slots into a ReportText. WriteSlotGroup draws the group's box and
 * walks the slots in order; WriteSlot prints one slot and leaves the line about its posting rule
 * to WriteFeatureLine. The detail mode decides whether the details of an inactive part are
 * printed, while the slot's header appears in either mode. AnyPartActive writes nothing and only
 * looks at the active flags.
 */
#include "editor/reports/slot_report.h"

#include <string>

#include "editor/reports/message_part_report.h"
#include "editor/reports/report_values.h"

namespace kivo::editor {

namespace {

constexpr std::string_view kSysopLabel = "SYSOP Message         : ";
constexpr std::string_view kUserLabel = "USER Message          : ";
constexpr std::string_view kNotPosted = "This Message will NOT be posted!";

// The same stored fields serve several features: `count` is a number of calls, an interval in days
// or the days before expiry, and `month` is a switch in a subscription slot. The value must
// therefore be read together with `feature`.
void WriteFeatureLine(ReportText& text, SlotFeature feature, const ConstMessageConfig& slot) {
  const int count = slot.count();
  const int day = slot.postDay();
  const int month = slot.postMonth();
  switch (feature) {
    case SlotFeature::kNone:
      return;
    case SlotFeature::kCallCount:
      text.Line("Message set to be sent after " + std::to_string(count) + " Times on");
      return;
    case SlotFeature::kKeyword: {
      const std::string keyword = slot.keyword();
      text.Line(keyword.empty() ? std::string("No KeyWords are defined!")
                                : "Keyword setup is \"" + keyword + "\"");
      return;
    }
    case SlotFeature::kInterval:
      // An interval of 0 means that the message is not posted, so it gets its own text.
      text.Line(count == 0 ? std::string(kNotPosted)
                           : "Post every " + std::to_string(count) + " days");
      return;
    case SlotFeature::kDayOfMonth:
      text.Line(!IsDayOfMonth(day)
                    ? std::string(kNotPosted)
                    : "This message will be posted on the " + OrdinalDay(day) + " of every month");
      return;
    case SlotFeature::kDayOfYear:
      // Day and month must both be in range: day 22 with month 3 prints "22nd of March", while day
      // 22 with month 0 prints that the message is not posted. The check also keeps MonthName from
      // adding an empty name.
      text.Line(!IsDayOfMonth(day) || !IsMonth(month)
                    ? std::string(kNotPosted)
                    : "Post this message on " + OrdinalDay(day) + " of " +
                          std::string(MonthName(month)) + " each year");
      return;
    case SlotFeature::kSubscription:
      text.Line("Days before Subs expiry set is " + std::to_string(count));
      // Here the month field is no month: 1 means that the counters are cleared, any other value
      // that they are not.
      text.Line(month == 1 ? "On message clear Upload and Download counters"
                           : "Clear Upload and Download counters is NOT set");
      return;
  }
}

void WriteSlot(ReportText& text, const SlotGroup& group, int n, const ConstMessageConfig& slot,
               ReportDetail detail) {
  const bool everything = detail == ReportDetail::kAll;
  text.HeaderBox(std::string(group.header) + " " + std::to_string(n));

  // Later slots of a sharing group only refer to slot 1; neither their own sysop status nor their
  // sysop details are printed.
  if (group.sharedSysopPart && n > 1) {
    text.Line("SYSOP MESSAGE AS PER MESSAGE No.1");
  } else {
    text.Field(kSysopLabel, ActiveText(slot.sysopActive()));
    if (everything || slot.sysopActive()) WriteSysopDetails(text, SysopPartOf(slot));
  }
  text.Blank();

  text.Field(kUserLabel, ActiveText(slot.userActive()));
  if (everything || slot.userActive()) WriteUserDetails(text, slot, group.addressed);
  text.Blank();

  // The features count for both parts (a regular user message is posted on the interval as
  // much as the sysop's), so they are shown whenever either part is.
  if (group.feature != SlotFeature::kNone &&
      (everything || slot.sysopActive() || slot.userActive())) {
    text.HeaderBox("SPECIAL FEATURES");
    WriteFeatureLine(text, group.feature, slot);
    text.Blank();
  }
}

}  // namespace

void WriteSlotGroup(ReportText& text, const KivoConfig& config, const SlotGroup& group,
                    ReportDetail detail) {
  text.GroupBox(group.title);
  text.Blank();
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    // `n` counts from 1, and the same number selects the slot and appears in its header.
    WriteSlot(text, group, n, config.message(group.kind, n), detail);
  }
}

bool AnyPartActive(const KivoConfig& config, ConfigKind kind) {
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    const ConstMessageConfig slot = config.message(kind, n);
    // One active part settles the answer, so the remaining slots are not read.
    if (slot.sysopActive() || slot.userActive()) return true;
  }
  return false;
}

}  // namespace kivo::editor
