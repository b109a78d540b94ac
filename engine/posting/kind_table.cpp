/*
 * Decides per message kind what a post consists of. The table pairs a kind with its configuration
 * and with the texts, counter names and condition switches of its sysop and user side, and RowOf
 * finds the row. IsScheduled and MessageNumberOf answer from lists of their own without looking at
 * the table, so a new kind has to be considered in all three places. No state is kept here:
 * message numbers come from the StateRecord passed in.
 */
#include "engine/posting/kind_table.h"

#include <array>

namespace kivo {

namespace {

// A member that a row leaves out keeps its default: empty text, or false for numbered and
// conditions. The two birthday kinds share one configuration, one row filling only the user side
// and the other only the sysop side. The 15 has to match the rows: with fewer, the array would be
// padded with default rows, which RowOf could return for the kind whose enum value is zero.
constexpr std::array<KindRow, 15> kKinds = {{
    {.kind = MessageKind::kCarrierDrop,
     .config = ConfigKind::kCarrierDrop,
     .sysop = {.title = "Carrier Drop Report",
               .numbered = true,
               .counter = "SYSDROPPOSTED",
               .conditions = true},
     .user = {.subject = "Carrier Drop!",
              .title = "Carrier Drop Message",
              .counter = "USERDROPPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kUpload,
     .config = ConfigKind::kUpload,
     .sysop = {.title = "Upload Report",
               .numbered = true,
               .counter = "SYSUPLDPOSTED",
               .conditions = true},
     .user = {.subject = "Thanks for the Upload",
              .title = "Upload Message",
              .counter = "USERUPLDPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kNewUser,
     .config = ConfigKind::kWelcome,
     .sysop = {.title = "New User Report",
               .numbered = true,
               .counter = "SYSWELCPOSTED",
               .conditions = true},
     // The system's name follows the default subject.
     .user = {.subject = "Welcome to ",
              .title = "Welcome Message",
              .counter = "USERWELCPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kWatchdog,
     .config = ConfigKind::kWatchdog,
     .sysop = {.title = "WatchDog Report",
               .numbered = true,
               .counter = "SYSWDOGPOSTED",
               .conditions = true},
     .user = {.subject = "Password!",
              .title = "WatchDog Message",
              .counter = "USERWDOGPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kBirthdayUser,
     .config = ConfigKind::kBirthday,
     .sysop = {},
     .user = {.subject = "Happy Birthday!",
              .title = "Birthday Message",
              .counter = "USERBDAYPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kBirthdayReport,
     .config = ConfigKind::kBirthday,
     .sysop = {.title = "Birthday Report", .counter = "SYSBDAYPOSTED"},
     .user = {}},
    {.kind = MessageKind::kDailyReport,
     .config = ConfigKind::kDailyReport,
     .sysop = {.title = "Daily Activity Report", .counter = "SYSDAILYPOSTED"},
     .user = {}},
    {.kind = MessageKind::kTimesOn,
     .config = ConfigKind::kTimesOn,
     .sysop = {.title = "Times On Report", .counter = "SYSTIMESONPOSTED", .conditions = true},
     .user = {.subject = "Times on",
              .title = "Times On Message",
              .counter = "USERTIMESONPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kKeyword,
     .config = ConfigKind::kKeyword,
     .sysop = {.title = "Keyword Report",
               .numbered = true,
               .counter = "SYSKEYWORDPOSTED",
               .conditions = true},
     .user = {.subject = "Last call",
              .title = "Keyword message",
              .counter = "USERKEYWORDPOSTED",
              .conditions = true}},
    // Posting the weekly report counts it into the week that is ending.
    {.kind = MessageKind::kWeeklyReport,
     .config = ConfigKind::kWeeklyReport,
     .sysop = {.title = "Weekly Activity Report", .counter = "SYSDAILYWEEK"},
     .user = {}},
    {.kind = MessageKind::kNthCall,
     .config = ConfigKind::kNthCall,
     .sysop = {.title = "Nth Call Report",
               .numbered = true,
               .counter = "SYSNTHCALLPOSTED",
               .conditions = true},
     .user = {.subject = "Last call",
              .title = "Nth Call message",
              .counter = "USERNTHCALLPOSTED",
              .conditions = true}},
    {.kind = MessageKind::kMonthly,
     .config = ConfigKind::kMonthly,
     .sysop = {.title = "Monthly Msg Report", .numbered = true, .counter = "SYSMONTHLYPOSTED"},
     .user = {.subject = "Monthly Message",
              .title = "Monthly message",
              .counter = "USERMONTHLYPOSTED"}},
    {.kind = MessageKind::kYearly,
     .config = ConfigKind::kYearly,
     .sysop = {.title = "Yearly Msg Report", .numbered = true, .counter = "SYSYEARLYPOSTED"},
     .user = {.subject = "Yearly Message",
              .title = "Yearly message",
              .counter = "USERYEARLYPOSTED"}},
    {.kind = MessageKind::kRegular,
     .config = ConfigKind::kRegular,
     .sysop = {.title = "Regular Post Report", .numbered = true, .counter = "SYSREGULARPOSTED"},
     .user = {.subject = "Regular Post Message",
              .title = "Regular Post message",
              .counter = "USERREGULARPOSTED"}},
    {.kind = MessageKind::kSubsExpiry,
     .config = ConfigKind::kSubsExpiry,
     .sysop = {.title = "Subscription Report",
               .numbered = true,
               .counter = "SYSSUBSPOSTED",
               .conditions = true},
     .user = {.subject = "Subscription Message",
              .title = "Subscription message",
              .counter = "USERSUBSPOSTED",
              .conditions = true}},
}};

}  // namespace

// Stops at the first match, so a second row for the same kind would have no effect. The table
// lives as long as the program, so the pointer may be kept.
const KindRow* RowOf(MessageKind kind) {
  // By reference, because the address of a copy would be dangling once the function returns.
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// In the table these are the kinds whose user message leaves conditions false, so a change to
// either place calls for a look at the other.
bool IsScheduled(MessageKind kind) {
  return kind == MessageKind::kMonthly || kind == MessageKind::kYearly ||
         kind == MessageKind::kRegular;
}

// The field's value is passed on without a range check, so a caller that picks a slot with it has
// to handle a number outside 1 to 10.
int MessageNumberOf(MessageKind kind, const StateRecord& state) {
  switch (kind) {
    // These five share one field, so the answer is the same for all of them and means something
    // only for the event the record currently describes.
    case MessageKind::kCarrierDrop:
    case MessageKind::kUpload:
    case MessageKind::kNewUser:
    case MessageKind::kWatchdog:
    case MessageKind::kBirthdayUser:
      return state.eventMsgNo();
    // Fixed, unlike the birthday user message, whose number comes from the event field. The
    // report's row is not numbered, so this 1 is not added to its title.
    case MessageKind::kBirthdayReport:
      return 1;
    case MessageKind::kTimesOn:
      return state.timesOnMsgNo();
    case MessageKind::kKeyword:
      return state.keywordMsgNo();
    case MessageKind::kNthCall:
      return state.nthCallMsgNo();
    case MessageKind::kMonthly:
      return state.monthlyMsgNo();
    case MessageKind::kYearly:
      return state.yearlyMsgNo();
    case MessageKind::kRegular:
      return state.regularMsgNo();
    case MessageKind::kSubsExpiry:
      return state.subsMsgNo();
    // Reached by the daily and weekly reports, which have a row but no number. A new numbered kind
    // needs its own case, or it silently gets 0, which is no valid slot.
    default:
      return 0;
  }
}

}  // namespace kivo
