// The table of message kinds as their forms show them: title, headings, which form variant,
// the kind-specific field on row 17 with its checks, the user message types allowed, the Post
// to field and the help topics. The forms have no per-kind code; everything that differs
// between kinds is here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/message_config.h"
#include "common/message_kinds.h"
#include "editor/message_forms/field_texts.h"

namespace kivo::editor {

// What stands on row 17 of a full form.
enum class KindField {
  kNone,
  kDoorFeature,  // the "Activate Door Feature" switch (shared by all carrier-drop messages)
  kKeyword,      // a 60-character text
  kNumbers,      // one or two checked numbers of the slot
  kDayOfWeek,    // weekly report only (row 9 of its form)
};

// A kind-specific number: a 2- or 3-digit field at `column` of row 17, shown with leading
// zeros, accepted up to `max`; a larger entry shows `refusal` in red at (refusalColumn, 18).
struct KindNumber {
  int column = 0;
  int width = 0;
  long max = 0;
  std::string_view refusal;
  int refusalColumn = 0;
  FieldHelp help;
  int16_t (ConstMessageConfig::*get)() const = nullptr;
  void (MessageConfig::*set)(int16_t) = nullptr;
};

struct MessageFormKind {
  ConfigKind kind;
  std::string_view title{};                 // "Welcome" in " Welcome message configuration "
  std::string_view sysopHeading = "Sysop";  // or "Sysop Report"
  std::string_view userHeading = "User";    // or "Message"; empty for the reports
  bool largeForm = false;                   // the full form with row 17 (else the small one)
  bool userNetmail = false;                 // the user part may be Local, Net or Echo
  bool hasPostTo = false;                   // the "Post to" field at (29,17)
  bool resetCounters = false;  // "Reset UL/DL Counters" in the Conditions/Actions dialog
  int listTopic = 0;           // F1 in the list of messages, and in a report form
  KindField field = KindField::kNone;
  std::string_view fieldLabel{};  // drawn at (fieldLabelColumn, 17)
  int fieldLabelColumn = 0;
  FieldHelp fieldHelp{};  // the door switch, the keyword or the day of the week
  std::array<KindNumber, 2> numbers{};
  int numberCount = 0;
};

// The form data of a kind; every ConfigKind has an entry.
const MessageFormKind& FormKind(ConfigKind kind);

// The menu order of the two modules' kinds (the reports open straight from the pull-down).
inline constexpr std::array<ConfigKind, 7> kNormalKinds{
    ConfigKind::kWelcome, ConfigKind::kUpload,  ConfigKind::kWatchdog, ConfigKind::kCarrierDrop,
    ConfigKind::kTimesOn, ConfigKind::kKeyword, ConfigKind::kNthCall,
};
inline constexpr std::array<ConfigKind, 7> kMidnightKinds{
    ConfigKind::kDailyReport, ConfigKind::kWeeklyReport, ConfigKind::kBirthday,
    ConfigKind::kRegular,     ConfigKind::kMonthly,      ConfigKind::kYearly,
    ConfigKind::kSubsExpiry,
};

}  // namespace kivo::editor
