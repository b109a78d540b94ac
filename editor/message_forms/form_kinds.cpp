#include "editor/message_forms/form_kinds.h"

namespace kivo::editor {

namespace {

using ht = FieldHelp;
namespace topic = help_topic;

constexpr std::string_view kCountRefusal = "(Value between 0 and 999)";
constexpr std::string_view kDayRefusal = "(Value between 1 and 31)";

constexpr KindNumber Count(int column, std::string_view refusal, int refusalColumn,
                           FieldHelp help) {
  return {column,
          3,
          999,
          refusal,
          refusalColumn,
          help,
          &MessageConfig::count,
          &MessageConfig::setCount};
}
constexpr KindNumber PostDay(int column) {
  return {column,
          2,
          31,
          kDayRefusal,
          5,
          {21, topic::kPostDay},
          &MessageConfig::postDay,
          &MessageConfig::setPostDay};
}
constexpr KindNumber PostMonth(int column) {
  return {column,
          2,
          12,
          "(Value between 1 and 12)",
          15,
          {22, topic::kPostMonth},
          &MessageConfig::postMonth,
          &MessageConfig::setPostMonth};
}

constexpr MessageFormKind Plain(ConfigKind kind, std::string_view title, int listTopic) {
  return {kind, title, "Sysop", "User", false, false, false, false, listTopic, KindField::kNone,
          "",   0,     {},      {},     0};
}

constexpr MessageFormKind Counted(ConfigKind kind, std::string_view title, int listTopic,
                                  std::string_view label, KindNumber number, bool netmail,
                                  bool resetCounters) {
  return {kind,
          title,
          netmail ? "Sysop Report" : "Sysop",
          netmail ? "Message" : "User",
          true,
          netmail,
          netmail,
          resetCounters,
          listTopic,
          KindField::kNumbers,
          label,
          3,
          {},
          {number, {}},
          1};
}

constexpr FieldHelp kCallsHelp{6, topic::kCallCount};

constexpr std::array<MessageFormKind, 14> kFormKinds{{
    Plain(ConfigKind::kWelcome, "Welcome", 400),
    Plain(ConfigKind::kUpload, "Upload", 408),
    Plain(ConfigKind::kWatchdog, "Watchdog", 421),
    {ConfigKind::kCarrierDrop,
     "Carrier Drop",
     "Sysop",
     "User",
     true,
     false,
     false,
     false,
     431,
     KindField::kDoorFeature,
     " Activate Door Feature [ ] ",
     6,
     ht{28, topic::kDoorStrings},
     {},
     0},
    Counted(ConfigKind::kTimesOn, "Times on", 460, "Times On        (1 to 999)",
            Count(13, "Value between 0 and 999", 5, kCallsHelp), false, false),
    {ConfigKind::kKeyword,
     "KeyWord",
     "Sysop",
     "User",
     true,
     false,
     false,
     false,
     472,
     KindField::kKeyword,
     "KeyWord",
     3,
     ht{7, topic::kKeyword},
     {},
     0},
    Counted(ConfigKind::kNthCall, "Nth Calls", 492, "   Calls        (1 to 999)",
            Count(13, "Value between 0 and 999", 5, kCallsHelp), false, false),
    {ConfigKind::kDailyReport,
     "Daily Report",
     "Sysop Report",
     "",
     false,
     false,
     false,
     false,
     541,
     KindField::kNone,
     "",
     0,
     {},
     {},
     0},
    {ConfigKind::kWeeklyReport,
     "Weekly Report",
     "Sysop Report",
     "",
     false,
     false,
     false,
     false,
     551,
     KindField::kDayOfWeek,
     "Day of Week to post",
     3,
     ht{23, topic::kDayOfWeek},
     {},
     0},
    Plain(ConfigKind::kBirthday, "Birthday", 563),
    Counted(ConfigKind::kRegular, "Regular Post", 575, "Frequency       (1-999)",
            Count(14, kCountRefusal, 5, {20, topic::kFrequency}), true, false),
    Counted(ConfigKind::kMonthly, "Monthly Post", 597, "Date to post      (1-31)", PostDay(17),
            true, false),
    {ConfigKind::kYearly,
     "Yearly Post",
     "Sysop Report",
     "Message",
     true,
     true,
     true,
     false,
     619,
     KindField::kNumbers,
     "Month=       Day=",
     3,
     {},
     {PostMonth(10), PostDay(21)},
     2},
    Counted(ConfigKind::kSubsExpiry, "Subs Expiry", 635, "Days to Expiry       (0-999)",
            Count(19, kCountRefusal, 15, {25, topic::kDaysToExpiry}), false, true),
}};

constexpr bool TableFollowsKinds() {
  for (size_t i = 0; i < kFormKinds.size(); ++i) {
    if (static_cast<size_t>(kFormKinds[i].kind) != i) return false;
  }
  return true;
}

static_assert(TableFollowsKinds(), "kFormKinds must list the kinds in ConfigKind order");

}  // namespace

const MessageFormKind& FormKind(ConfigKind kind) {
  return kFormKinds.at(static_cast<size_t>(kind));
}

}  // namespace kivo::editor
