// The report of a group of ten message slots: the group's box, then for each slot its framed
// header, the sysop part, the user part and the kind's special features.
#pragma once

#include <string_view>

#include "common/kivo_config.h"
#include "editor/reports/report_detail.h"
#include "editor/reports/report_text.h"

namespace kivo::editor {

// The line a kind prints under "SPECIAL FEATURES".
enum class SlotFeature {
  kNone,
  kCallCount,     // times on, Nth call: "Message set to be sent after n Times on"
  kKeyword,       // "Keyword setup is "BBS""
  kInterval,      // regular posts: "Post every n days"
  kDayOfMonth,    // monthly posts
  kDayOfYear,     // yearly posts
  kSubscription,  // days before expiry and the counter reset
};

struct SlotGroup {
  ConfigKind kind;
  std::string_view title;   // the group's box: "Welcome Messages configuration"
  std::string_view header;  // before the slot number: "WELCOME MESSAGE No."
  SlotFeature feature = SlotFeature::kNone;
  // Regular, monthly and yearly posts: the user part may be netmail and has an addressee.
  bool addressed = false;
  // Birthday messages: slots 2..10 use the sysop part of slot 1.
  bool sharedSysopPart = false;
};

// The group's box, an empty line, and its ten slots.
void WriteSlotGroup(ReportText& text, const KivoConfig& config, const SlotGroup& group,
                    ReportDetail detail);

// Whether any part (sysop or user) of any slot of `kind` is active.
bool AnyPartActive(const KivoConfig& config, ConfigKind kind);

}  // namespace kivo::editor
