/*
 * Writes the midnight section: first the daily and weekly reports, then the message kinds listed
 * in a table. The two reports are single records without slots, so WriteSysopReport prints them
 * directly, using the same sysop detail lines as messages do. The other kinds go through
 * WriteSlotGroup, with their titles and special features taken from the table rows.
 */
#include "editor/reports/midnight_report.h"

#include <string_view>

#include "editor/reports/message_part_report.h"
#include "editor/reports/report_values.h"
#include "editor/reports/slot_report.h"

namespace kivo::editor {

namespace {

// In the order of the editor's Midnight menu.
constexpr SlotGroup kMidnightGroups[] = {
    {ConfigKind::kBirthday, "Birthday Messages configuration", "BIRTHDAY MESSAGE No.",
     SlotFeature::kNone, false, true},
    {ConfigKind::kRegular, "Regular Messages configuration", "REGULAR MESSAGE No.",
     SlotFeature::kInterval, true},
    {ConfigKind::kMonthly, "Monthly Messages configuration", "MONTHLY MESSAGE No.",
     SlotFeature::kDayOfMonth, true},
    {ConfigKind::kYearly, "Yearly Messages configuration", "YEARLY MESSAGE No.",
     SlotFeature::kDayOfYear, true},
    {ConfigKind::kSubsExpiry, "Subscription Messages configuration", "SUBSCRIPTION MESSAGE No.",
     SlotFeature::kSubscription},
};

// The label comes from the caller and carries its own padding, 24 characters like the sysop detail
// labels, so that the values line up.
void WriteSysopReport(ReportText& text, std::string_view label, const ConstReportConfig& report,
                      ReportDetail detail) {
  // Printed in both detail modes, so an inactive report still shows its state when only active
  // parts are wanted.
  text.Field(label, ActiveText(report.active()));
  if (detail == ReportDetail::kAll || report.active()) {
    WriteSysopDetails(text, SysopPartOf(report));
    // Sits inside the detail block, so an inactive weekly report shows its day only in the ALL
    // mode, and a daily report shows none.
    if (report.isWeekly())
      text.Field("Day of week to post   : ", DayOfWeekName(report.dayOfWeek()));
  }
  text.Blank();
}

}  // namespace

void WriteMidnightSection(ReportText& text, const KivoConfig& config, ReportDetail detail) {
  text.TitleBox("KIVO Configuration Report - Midnight Message Configuration");
  text.Blank();
  text.GroupBox("KIVO Reports Configuration");
  text.Blank();
  WriteSysopReport(text, "DAILY Report          : ", config.report(ConfigKind::kDailyReport),
                   detail);
  WriteSysopReport(text, "WEEKLY Report         : ", config.report(ConfigKind::kWeeklyReport),
                   detail);
  // The table order is the print order, and the detail mode is passed on unchanged to each group.
  for (const SlotGroup& group : kMidnightGroups) WriteSlotGroup(text, config, group, detail);
}

}  // namespace kivo::editor
