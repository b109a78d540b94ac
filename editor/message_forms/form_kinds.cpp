/*
 * Describes each message kind as one entry of a compile-time table, from which the forms take
 * their title, headings, size and kind-specific field. Count, PostDay and PostMonth build a
 * checked number bound to a getter and setter of MessageConfig, and Counted wraps one or two of
 * these into a whole entry. Lookup uses the numeric value of ConfigKind as the index, so the order
 * of the table matters, and a static_assert checks it.
 */
#include "editor/message_forms/form_kinds.h"

namespace kivo::editor {

namespace {

namespace topic = help_topic;

constexpr std::string_view kCountRefusal = "(Value between 0 and 999)";
constexpr std::string_view kDayRefusal = "(Value between 1 and 31)";

// Times on, Nth Calls, Regular Post and Subs Expiry all build their number here, so all four keep
// it in the same count of the slot; column, refusal and help are what differs.
constexpr KindNumber Count(int column, std::string_view refusal, int refusalColumn,
                           FieldHelp help) {
  return {.column = column,
          .width = 3,
          .max = 999,
          .refusal = refusal,
          .refusalColumn = refusalColumn,
          .help = help,
          .get = &MessageConfig::count,
          .set = &MessageConfig::setCount};
}
constexpr KindNumber PostDay(int column) {
  // Two digits can be typed, so 32 to 99 fit the field but exceed max and bring up the refusal.
  // Monthly and Yearly Post both store their day through this.
  return {.column = column,
          .width = 2,
          .max = 31,
          .refusal = kDayRefusal,
          .refusalColumn = 5,
          .help = {21, topic::kPostDay},
          .get = &MessageConfig::postDay,
          .set = &MessageConfig::setPostDay};
}
constexpr KindNumber PostMonth(int column) {
  return {.column = column,
          .width = 2,
          .max = 12,
          .refusal = "(Value between 1 and 12)",
          .refusalColumn = 15,
          .help = {22, topic::kPostMonth},
          .get = &MessageConfig::postMonth,
          .set = &MessageConfig::setPostMonth};
}

// A kind whose row 17 holds checked numbers; a netmail-capable kind is a scheduled post with
// the "Sysop Report" and "Message" headings and the Post to field.
constexpr MessageFormKind Counted(ConfigKind kind, std::string_view title, int listTopic,
                                  std::string_view label, std::array<KindNumber, 2> numbers,
                                  int numberCount, bool netmail, bool resetCounters) {
  // The netmail flag sets four things at once: both headings, the Local/Net/Echo choice and the
  // Post to field. A kind with one number leaves the second at its defaults, where get and set are
  // null pointers, so a loop over numbers has to stop at numberCount.
  return {.kind = kind,
          .title = title,
          .sysopHeading = netmail ? "Sysop Report" : "Sysop",
          .userHeading = netmail ? "Message" : "User",
          .largeForm = true,
          .userNetmail = netmail,
          .hasPostTo = netmail,
          .resetCounters = resetCounters,
          .listTopic = listTopic,
          .field = KindField::kNumbers,
          .fieldLabel = label,
          .fieldLabelColumn = 3,
          .numbers = numbers,
          .numberCount = numberCount};
}

constexpr FieldHelp kCallsHelp{6, topic::kCallCount};
constexpr std::string_view kCallsRefusal = "Value between 0 and 999";

// Members left out keep the defaults of MessageFormKind, so Welcome gets the small form and no
// field of its own. A label leaves a gap for its number: Times On runs from column 3 to 10, its
// bracketed range starts at 19, and the number takes 13 to 15. Whoever moves a label has to move
// the number with it.
constexpr std::array<MessageFormKind, 14> kFormKinds{{
    {.kind = ConfigKind::kWelcome, .title = "Welcome", .listTopic = 400},
    {.kind = ConfigKind::kUpload, .title = "Upload", .listTopic = 408},
    {.kind = ConfigKind::kWatchdog, .title = "Watchdog", .listTopic = 421},
    {.kind = ConfigKind::kCarrierDrop,
     .title = "Carrier Drop",
     .largeForm = true,
     .listTopic = 431,
     .field = KindField::kDoorFeature,
     .fieldLabel = " Activate Door Feature [ ] ",
     .fieldLabelColumn = 6,
     .fieldHelp = {28, topic::kDoorStrings}},
    Counted(ConfigKind::kTimesOn, "Times on", 460, "Times On        (1 to 999)",
            {Count(13, kCallsRefusal, 5, kCallsHelp)}, 1, false, false),
    {.kind = ConfigKind::kKeyword,
     .title = "KeyWord",
     .largeForm = true,
     .listTopic = 472,
     .field = KindField::kKeyword,
     .fieldLabel = "KeyWord",
     .fieldLabelColumn = 3,
     .fieldHelp = {7, topic::kKeyword}},
    Counted(ConfigKind::kNthCall, "Nth Calls", 492, "   Calls        (1 to 999)",
            {Count(13, kCallsRefusal, 5, kCallsHelp)}, 1, false, false),
    {.kind = ConfigKind::kDailyReport,
     .title = "Daily Report",
     .sysopHeading = "Sysop Report",
     .userHeading = "",
     .listTopic = 541},
    {.kind = ConfigKind::kWeeklyReport,
     .title = "Weekly Report",
     .sysopHeading = "Sysop Report",
     .userHeading = "",
     .listTopic = 551,
     .field = KindField::kDayOfWeek,
     .fieldLabel = "Day of Week to post",
     .fieldLabelColumn = 3,
     .fieldHelp = {23, topic::kDayOfWeek}},
    {.kind = ConfigKind::kBirthday, .title = "Birthday", .listTopic = 563},
    Counted(ConfigKind::kRegular, "Regular Post", 575, "Frequency       (1-999)",
            {Count(14, kCountRefusal, 5, {20, topic::kFrequency})}, 1, true, false),
    Counted(ConfigKind::kMonthly, "Monthly Post", 597, "Date to post      (1-31)", {PostDay(17)}, 1,
            true, false),
    Counted(ConfigKind::kYearly, "Yearly Post", 619,
            "Month=       Day=", {PostMonth(10), PostDay(21)}, 2, true, false),
    Counted(ConfigKind::kSubsExpiry, "Subs Expiry", 635, "Days to Expiry       (0-999)",
            {Count(19, kCountRefusal, 15, {25, topic::kDaysToExpiry})}, 1, false, true),
}};

// An entry out of place fails the build, and so does a missing one, because the unfilled tail of
// the array then has kind 0.
constexpr bool TableFollowsKinds() {
  for (size_t i = 0; i < kFormKinds.size(); ++i) {
    if (static_cast<size_t>(kFormKinds[i].kind) != i) return false;
  }
  return true;
}

static_assert(TableFollowsKinds(), "kFormKinds must list the kinds in ConfigKind order");

}  // namespace

const MessageFormKind& FormKind(ConfigKind kind) {
  // A value past the last entry makes at throw std::out_of_range, so a new ConfigKind needs an
  // entry here and a larger array size.
  return kFormKinds.at(static_cast<size_t>(kind));
}

}  // namespace kivo::editor
