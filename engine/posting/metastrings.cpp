#include "engine/posting/metastrings.h"

#include <cstdint>

#include "common/dates.h"
#include "common/text_utils.h"
#include "engine/posting/conditions.h"
#include "engine/users_bbs.h"

namespace kivo {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Characters `start` (1-based) to start + length - 1 of `text`, as far as it reaches.
std::string Piece(std::string_view text, size_t start, size_t length) {
  if (start - 1 >= text.size()) return {};
  return std::string(text.substr(start - 1, length));
}

std::string Number(int64_t n) { return std::to_string(n); }

// The user whose first name a message greets: the birthday or subscription user while such a
// message is being posted, else the caller.
std::string GreetedUser(const StateRecord& s) {
  if (s.birthdayMsgPending()) return s.birthdayUserName();
  if (s.subsMsgPending()) return s.subsUserName();
  return s.userName();
}

std::string OrUnknown(std::string piece, std::string_view unknown) {
  return piece.empty() ? std::string(unknown) : piece;
}

using S = const MetaSources&;
constexpr MetaOrigin kCaller = MetaOrigin::kCaller;
constexpr MetaOrigin kSystem = MetaOrigin::kSystem;

constexpr Metastring Value(std::string_view token, MetaOrigin origin,
                           std::string (*value)(const MetaSources&)) {
  return {token, origin, MetaEffect::kValue, value};
}
constexpr Metastring Effect(std::string_view token, MetaOrigin origin, MetaEffect effect) {
  return {token, origin, effect, nullptr};
}
constexpr Metastring Counter(std::string_view token) {
  return {token, kSystem, MetaEffect::kCounter, nullptr};
}

}  // namespace

const std::array<Metastring, kMetastringCount> kMetastrings = {{
    /* 1 */ Value("%USERNAME%", kCaller, [](S s) { return s.state.userName(); }),
    /* 2 */ Value("%SYSOPNAME%", kSystem, [](S s) { return s.state.reportTo(); }),
    /* 3 */ Value("%DATE%", kSystem, [](S s) { return LongDate(s.now.day, s.now.month); }),
    /* 4 */
    Value("%TIME%", kSystem,
          [](S s) { return TwoDigits(s.now.hour) + ":" + TwoDigits(s.now.minute); }),
    /* 5 */ Value("%BBSNAME%", kSystem, [](S s) { return std::string(s.systemName); }),
    /* 6 */ Value("%SYSOPFIRST%", kSystem, [](S s) { return FirstWord(s.state.reportTo()); }),
    /* 7 */ Value("%USERFIRST%", kCaller, [](S s) { return FirstWord(GreetedUser(s.state)); }),
    /* 8 */ Value("%DAYOFWEEK%", kSystem, [](S s) { return DayName(s.now.dayOfWeek); }),
    /* 9 */ Value("%DATAPHONE%", kCaller, [](S s) { return s.state.userDataPhone(); }),
    /* 10 */ Value("%VOICEPHONE%", kCaller, [](S s) { return s.state.userVoicePhone(); }),
    /* 11 */ Value("%HANDLE%", kCaller, [](S s) { return s.state.userHandle(); }),
    /* 12 */ Value("%ADDRESS1%", kCaller, [](S s) { return s.state.userAddress1(); }),
    /* 13 */ Value("%ADDRESS2%", kCaller, [](S s) { return s.state.userAddress2(); }),
    /* 14 */ Value("%ADDRESS3%", kCaller, [](S s) { return s.state.userAddress3(); }),
    /* 15 */ Value("%DOORNAME%", kCaller, [](S s) { return s.state.doorName(); }),
    /* 16 */ Value("%PASSWORD%", kCaller, [](S s) { return s.lists.password; }),
    /* 17 */ Effect("%FROM%", kSystem, MetaEffect::kHeaderFrom),
    /* 18 */ Effect("%TO%", kSystem, MetaEffect::kHeaderTo),
    /* 19 */ Effect("%SUBJECT%", kSystem, MetaEffect::kHeaderSubject),
    /* 20 */ Effect("%PRIVATE%", kSystem, MetaEffect::kTogglePrivate),
    /* 21 */ Value("%UPLOAD%", kCaller, [](S s) { return TrimTrailing(s.lists.upload, ' '); }),
    /* 22 */ Value("%BIRTHDAYNAME%", kCaller, [](S s) { return s.lists.birthdayName; }),
    /* 23 */ Counter("%USERBDAYPOSTED%"),
    /* 24 */ Counter("%USERUPLDPOSTED%"),
    /* 25 */ Counter("%USERWELCPOSTED%"),
    /* 26 */ Counter("%USERWDOGPOSTED%"),
    /* 27 */ Counter("%USERDROPPOSTED%"),
    /* 28 */ Counter("%SYSBDAYPOSTED%"),
    /* 29 */ Counter("%SYSUPLDPOSTED%"),
    /* 30 */ Counter("%SYSWELCPOSTED%"),
    /* 31 */ Counter("%SYSWDOGPOSTED%"),
    /* 32 */ Counter("%SYSDROPPOSTED%"),
    /* 33 */ Counter("%SYSDAILYPOSTED%"),
    /* 34 */ Value("%CALLS%", kCaller, [](S s) { return Number(s.state.userCalls()); }),
    /* 35 */ Counter("%SYSTIMESONPOSTED%"),
    /* 36 */ Counter("%USERTIMESONPOSTED%"),
    /* 37 */ Counter("%SYSKEYWORDPOSTED%"),
    /* 38 */ Counter("%USERKEYWORDPOSTED%"),
    /* 39 */ Value("%USERNUMBER%", kCaller, [](S s) { return Number(UserRecordNoOf(s.state)); }),
    /* 40 */ Value("%UPLOAD#%", kCaller, [](S s) { return Number(s.state.userUploads()); }),
    /* 41 */ Value("%DOWNLOAD#%", kCaller, [](S s) { return Number(s.state.userDownloads()); }),
    /* 42 */ Value("%UPLOADK%", kCaller, [](S s) { return Number(s.state.userUploadsK()); }),
    /* 43 */ Value("%DOWNLOADK%", kCaller, [](S s) { return Number(s.state.userDownloadsK()); }),
    /* 44 */
    Value("%DOBDAY%", kCaller,
          [](S s) { return OrUnknown(Piece(s.state.userBirthDate(), 4, 2), "??"); }),
    /* 45 */
    Value("%DOBMONTH%", kCaller,
          [](S s) { return OrUnknown(Piece(s.state.userBirthDate(), 1, 2), "??"); }),
    /* 46 */
    Value("%DOBYEAR%", kCaller,
          [](S s) {
            return OrUnknown(Piece(s.state.userBirthDate(), 7, 2), "?? <Birthdate Unknown>");
          }),
    /* 47 */ Counter("%USERMSGS%"),
    /* 48 */ Counter("%SYSMSGS%"),
    /* 49 */ Counter("%TOTALMSGS%"),
    /* 50 */ Effect("%DRIVEINFO%", kSystem, MetaEffect::kDiskReport),
    /* 51 */ Counter("%USERBDAYWEEK%"),
    /* 52 */ Counter("%USERUPLDWEEK%"),
    /* 53 */ Counter("%USERWELCWEEK%"),
    /* 54 */ Counter("%USERWDOGWEEK%"),
    /* 55 */ Counter("%USERDROPWEEK%"),
    /* 56 */ Counter("%SYSBDAYWEEK%"),
    /* 57 */ Counter("%SYSUPLDWEEK%"),
    /* 58 */ Counter("%SYSWELCWEEK%"),
    /* 59 */ Counter("%SYSWDOGWEEK%"),
    /* 60 */ Counter("%SYSDROPWEEK%"),
    /* 61 */ Counter("%SYSDAILYWEEK%"),
    /* 62 */ Counter("%SYSTIMESONWEEK%"),
    /* 63 */ Counter("%USERTIMESONWEEK%"),
    /* 64 */ Counter("%SYSKEYWORDWEEK%"),
    /* 65 */ Counter("%USERKEYWORDWEEK%"),
    /* 66 */ Counter("%USERMSGSWEEK%"),
    /* 67 */ Counter("%SYSMSGSWEEK%"),
    /* 68 */ Counter("%TOTALMSGSWEEK%"),
    /* 69 */ Counter("%SYSNTHCALLPOSTED%"),
    /* 70 */ Counter("%USERNTHCALLPOSTED%"),
    /* 71 */ Counter("%SYSNTHCALLWEEK%"),
    /* 72 */ Counter("%USERNTHCALLWEEK%"),
    /* 73 */ Counter("%USERMONTHLYPOSTED%"),
    /* 74 */ Counter("%SYSMONTHLYPOSTED%"),
    /* 75 */ Counter("%USERYEARLYPOSTED%"),
    /* 76 */ Counter("%SYSYEARLYPOSTED%"),
    /* 77 */ Counter("%USERMONTHLYWEEK%"),
    /* 78 */ Counter("%SYSMONTHLYWEEK%"),
    /* 79 */ Counter("%USERYEARLYWEEK%"),
    /* 80 */ Counter("%SYSYEARLYWEEK%"),
    /* 81 */ Counter("%USERREGULARPOSTED%"),
    /* 82 */ Counter("%SYSREGULARPOSTED%"),
    /* 83 */ Counter("%USERREGULARWEEK%"),
    /* 84 */ Counter("%SYSREGULARWEEK%"),
    /* 85 */ Counter("%SYSSUBSPOSTED%"),
    /* 86 */ Counter("%USERSUBSPOSTED%"),
    /* 87 */ Counter("%SYSSUBSWEEK%"),
    /* 88 */ Counter("%USERSUBSWEEK%"),
    /* 89 */ Value("%WHOTO%", kCaller, [](S s) { return s.lists.whoTo; }),
    /* 90 */
    Value("%AGE%", kCaller,
          [](S s) {
            const int age = UserAge(s.state.userBirthDate(), s.now);
            return age < 0 ? std::string("<Unknown>") : Number(age);
          }),
    /* 91 */ Value("%MSGSPOSTED%", kCaller, [](S s) { return Number(s.state.userMsgsPosted()); }),
    /* 92 */ Value("%USERLAST%", kCaller, [](S s) { return AfterFirstWord(s.state.userName()); }),
    /* 93 */ Value("%LINE#%", kSystem, [](S s) { return std::string(s.nodeText); }),
}};

std::string LongDate(int day, int month) {
  std::string_view suffix = "th of ";
  if (day == 1 || day == 21 || day == 31) {
    suffix = "st of ";
  } else if (day == 2 || day == 22) {
    suffix = "nd of ";
  } else if (day == 3 || day == 23) {
    suffix = "rd of ";
  }
  std::string text = std::to_string(day);
  text += suffix;
  if (month >= 1 && month <= 12) text += kMonthNames[static_cast<size_t>(month - 1)];
  return text;
}

std::string FirstWord(std::string_view name) { return std::string(name.substr(0, name.find(' '))); }

std::string AfterFirstWord(std::string_view name) {
  const size_t blank = name.find(' ');
  return std::string(blank == std::string_view::npos ? name : name.substr(blank + 1));
}

}  // namespace kivo
