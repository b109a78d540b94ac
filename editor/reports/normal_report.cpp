#include "editor/reports/normal_report.h"

#include <string>

#include "editor/reports/slot_report.h"

namespace kivo::editor {

namespace {

// In the order of the editor's Normal menu.
constexpr SlotGroup kNormalGroups[] = {
    {ConfigKind::kWelcome, "Welcome Messages configuration", "WELCOME MESSAGE No."},
    {ConfigKind::kUpload, "Upload Messages configuration", "UPLOAD MESSAGE No."},
    {ConfigKind::kWatchdog, "Watchdog Messages configuration", "WATCHDOG MESSAGE No."},
    {ConfigKind::kCarrierDrop, "Carrier Drop Messages configuration", "CARRIER DROP MESSAGE No."},
    {ConfigKind::kTimesOn, "Times On Messages configuration", "TIMES ON MESSAGE No.",
     SlotFeature::kCallCount},
    {ConfigKind::kKeyword, "KeyWord Messages configuration", "KEYWORD MESSAGE No.",
     SlotFeature::kKeyword},
    {ConfigKind::kNthCall, "Nth Calls Messages configuration", "Nth CALL MESSAGE No.",
     SlotFeature::kCallCount},
};

// The door strings are shown cut to this length, so that each line fits the page.
constexpr size_t kDoorStringShown = 35;

// The feature shared by all carrier-drop messages: the door strings, numbered without gaps.
void WriteDoorFeatures(ReportText& text, const KivoConfig& config, ReportDetail detail) {
  const bool everything = detail == ReportDetail::kAll;
  if (!everything && !AnyPartActive(config, ConfigKind::kCarrierDrop)) return;
  const auto& main = config.main();
  text.HeaderBox("SPECIAL FEATURES - FOR ALL CARRIER DROP MESSAGES");
  if (everything || main.doorFeature()) {
    int listed = 0;
    for (int n = 1; n <= 10; ++n) {
      const std::string door = main.doorStrings(n);
      if (door.empty()) continue;
      text.NumberedLine("Door String Number", ++listed, door.substr(0, kDoorStringShown));
    }
  }
  if (!main.doorFeature()) text.Line("Door Feature NOT active");
  text.Blank();
}

}  // namespace

void WriteNormalSection(ReportText& text, const KivoConfig& config, ReportDetail detail) {
  text.TitleBox("KIVO Configuration Report - Normal Message Configuration");
  text.Blank();
  for (const SlotGroup& group : kNormalGroups) {
    WriteSlotGroup(text, config, group, detail);
    if (group.kind == ConfigKind::kCarrierDrop) WriteDoorFeatures(text, config, detail);
  }
}

}  // namespace kivo::editor
