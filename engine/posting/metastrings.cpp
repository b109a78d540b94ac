/*
 * Holds the table that turns each metastring token into either a text or an instruction. A value
 * entry carries a function that builds its text from the MetaSources handed to it; effect and
 * counter entries carry a null function, so a reader of the table has to look at the effect before
 * calling. The functions only read the state record, the lists and the time in MetaSources, and
 * the small helpers here cut names and dates into the pieces they print.
 */
#include "engine/posting/metastrings.h"

#include <cstdint>

#include "common/dates.h"
#include "common/metastring_catalogue.h"
#include "common/text_utils.h"
#include "engine/posting/conditions.h"
#include "engine/users_bbs.h"

namespace kivo {

namespace {

// Indexed from 0, so month 1 is entry 0; LongDate does the subtraction.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Characters `start` (1-based) to start + length - 1 of `text`, as far as it reaches.
std::string Piece(std::string_view text, size_t start, size_t length) {
  // Needed because substr throws when it starts beyond the end. A start of 0 wraps to the largest
  // size_t and so gives an empty piece too.
  if (start - 1 >= text.size()) return {};
  // substr shortens a length that runs past the end: characters 4 to 5 of "12-3" give "3".
  return std::string(text.substr(start - 1, length));
}

// The 64-bit parameter takes 32-bit counts, signed or unsigned, without loss.
std::string Number(int64_t n) { return std::to_string(n); }

// The user whose first name a message greets: the birthday or subscription user while such a
// message is being posted, else the caller.
std::string GreetedUser(const StateRecord& s) {
  // The birthday flag is tested first and wins if both are set. The flags have to be set while the
  // text is being expanded, or the caller is greeted instead.
  if (s.birthdayMsgPending()) return s.birthdayUserName();
  if (s.subsMsgPending()) return s.subsUserName();
  return s.userName();
}

// Only an empty piece is replaced; one made of blanks is passed on unchanged.
std::string OrUnknown(std::string piece, std::string_view unknown) {
  return piece.empty() ? std::string(unknown) : piece;
}

using S = const MetaSources&;
// Entries about the user or the call, such as names, phone numbers and the door, are marked
// kCaller; the clock, the system's own names and the counters are kSystem.
constexpr MetaOrigin kCaller = MetaOrigin::kCaller;
constexpr MetaOrigin kSystem = MetaOrigin::kSystem;

// The value is a plain function pointer, so a lambda given here must capture nothing and take all
// it needs from MetaSources.
constexpr Metastring Value(std::string_view token, MetaOrigin origin,
                           std::string (*value)(const MetaSources&)) {
  return {token, origin, MetaEffect::kValue, value};
}
// The null function means there is no text to fetch; the effect code alone says what to do.
constexpr Metastring Effect(std::string_view token, MetaOrigin origin, MetaEffect effect) {
  return {token, origin, effect, nullptr};
}
// The entry does not hold the number: the token is all that tells one counter from another.
constexpr Metastring Counter(std::string_view token) {
  return {token, kSystem, MetaEffect::kCounter, nullptr};
}

}  // namespace

// The tokens are the catalogue's (common/metastring_catalogue.h), which the editor offers; a
// test proves that both hold the same 93.
const std::array<Metastring, kMetastringCount> kMetastrings = {{
    /* 1 */ Value(meta::kUserName, kCaller, [](S s) { return s.state.userName(); }),
    /* 2 */ Value(meta::kSysopName, kSystem, [](S s) { return s.state.reportTo(); }),
    /* 3 */ Value(meta::kDate, kSystem, [](S s) { return LongDate(s.now.day, s.now.month); }),
    /* 4 */
    Value(meta::kTime, kSystem,
          [](S s) { return TwoDigits(s.now.hour) + ":" + TwoDigits(s.now.minute); }),
    /* 5 */ Value(meta::kBbsName, kSystem, [](S s) { return std::string(s.systemName); }),
    /* 6 */ Value(meta::kSysopFirst, kSystem, [](S s) { return FirstWord(s.state.reportTo()); }),
    /* 7 */ Value(meta::kUserFirst, kCaller, [](S s) { return FirstWord(GreetedUser(s.state)); }),
    /* 8 */ Value(meta::kDayOfWeek, kSystem, [](S s) { return DayName(s.now.dayOfWeek); }),
    /* 9 */ Value(meta::kDataPhone, kCaller, [](S s) { return s.state.userDataPhone(); }),
    /* 10 */ Value(meta::kVoicePhone, kCaller, [](S s) { return s.state.userVoicePhone(); }),
    /* 11 */ Value(meta::kHandle, kCaller, [](S s) { return s.state.userHandle(); }),
    /* 12 */ Value(meta::kAddress1, kCaller, [](S s) { return s.state.userAddress1(); }),
    /* 13 */ Value(meta::kAddress2, kCaller, [](S s) { return s.state.userAddress2(); }),
    /* 14 */ Value(meta::kAddress3, kCaller, [](S s) { return s.state.userAddress3(); }),
    /* 15 */ Value(meta::kDoorName, kCaller, [](S s) { return s.state.doorName(); }),
    /* 16 */ Value(meta::kPassword, kCaller, [](S s) { return s.lists.password; }),
    /* 17 */ Effect(meta::kFrom, kSystem, MetaEffect::kHeaderFrom),
    /* 18 */ Effect(meta::kTo, kSystem, MetaEffect::kHeaderTo),
    /* 19 */ Effect(meta::kSubject, kSystem, MetaEffect::kHeaderSubject),
    /* 20 */ Effect(meta::kPrivate, kSystem, MetaEffect::kTogglePrivate),
    /* 21 */ Value(meta::kUpload, kCaller, [](S s) { return TrimTrailing(s.lists.upload, ' '); }),
    /* 22 */ Value(meta::kBirthdayName, kCaller, [](S s) { return s.lists.birthdayName; }),
    /* 23 */ Counter(meta::kUserBdayPosted),
    /* 24 */ Counter(meta::kUserUpldPosted),
    /* 25 */ Counter(meta::kUserWelcPosted),
    /* 26 */ Counter(meta::kUserWdogPosted),
    /* 27 */ Counter(meta::kUserDropPosted),
    /* 28 */ Counter(meta::kSysBdayPosted),
    /* 29 */ Counter(meta::kSysUpldPosted),
    /* 30 */ Counter(meta::kSysWelcPosted),
    /* 31 */ Counter(meta::kSysWdogPosted),
    /* 32 */ Counter(meta::kSysDropPosted),
    /* 33 */ Counter(meta::kSysDailyPosted),
    /* 34 */ Value(meta::kCalls, kCaller, [](S s) { return Number(s.state.userCalls()); }),
    /* 35 */ Counter(meta::kSysTimesOnPosted),
    /* 36 */ Counter(meta::kUserTimesOnPosted),
    /* 37 */ Counter(meta::kSysKeywordPosted),
    /* 38 */ Counter(meta::kUserKeywordPosted),
    /* 39 */ Value(meta::kUserNumber, kCaller, [](S s) { return Number(UserRecordNoOf(s.state)); }),
    /* 40 */ Value(meta::kUploadCount, kCaller, [](S s) { return Number(s.state.userUploads()); }),
    /* 41 */
    Value(meta::kDownloadCount, kCaller, [](S s) { return Number(s.state.userDownloads()); }),
    /* 42 */ Value(meta::kUploadK, kCaller, [](S s) { return Number(s.state.userUploadsK()); }),
    /* 43 */ Value(meta::kDownloadK, kCaller, [](S s) { return Number(s.state.userDownloadsK()); }),
    /* 44 */
    Value(meta::kDobDay, kCaller,
          [](S s) { return OrUnknown(Piece(s.state.userBirthDate(), 4, 2), "??"); }),
    /* 45 */
    Value(meta::kDobMonth, kCaller,
          [](S s) { return OrUnknown(Piece(s.state.userBirthDate(), 1, 2), "??"); }),
    /* 46 */
    Value(meta::kDobYear, kCaller,
          [](S s) {
            // With "04-17-62" this gives "62"; with "04-17" position 7 is past the end and the
            // fallback appears. The explanation hangs on the year alone, so a text printing month,
            // day and year shows it once.
            return OrUnknown(Piece(s.state.userBirthDate(), 7, 2), "?? <Birthdate Unknown>");
          }),
    /* 47 */ Counter(meta::kUserMsgs),
    /* 48 */ Counter(meta::kSysMsgs),
    /* 49 */ Counter(meta::kTotalMsgs),
    /* 50 */ Effect(meta::kDriveInfo, kSystem, MetaEffect::kDiskReport),
    /* 51 */ Counter(meta::kUserBdayWeek),
    /* 52 */ Counter(meta::kUserUpldWeek),
    /* 53 */ Counter(meta::kUserWelcWeek),
    /* 54 */ Counter(meta::kUserWdogWeek),
    /* 55 */ Counter(meta::kUserDropWeek),
    /* 56 */ Counter(meta::kSysBdayWeek),
    /* 57 */ Counter(meta::kSysUpldWeek),
    /* 58 */ Counter(meta::kSysWelcWeek),
    /* 59 */ Counter(meta::kSysWdogWeek),
    /* 60 */ Counter(meta::kSysDropWeek),
    /* 61 */ Counter(meta::kSysDailyWeek),
    /* 62 */ Counter(meta::kSysTimesOnWeek),
    /* 63 */ Counter(meta::kUserTimesOnWeek),
    /* 64 */ Counter(meta::kSysKeywordWeek),
    /* 65 */ Counter(meta::kUserKeywordWeek),
    /* 66 */ Counter(meta::kUserMsgsWeek),
    /* 67 */ Counter(meta::kSysMsgsWeek),
    /* 68 */ Counter(meta::kTotalMsgsWeek),
    /* 69 */ Counter(meta::kSysNthCallPosted),
    /* 70 */ Counter(meta::kUserNthCallPosted),
    /* 71 */ Counter(meta::kSysNthCallWeek),
    /* 72 */ Counter(meta::kUserNthCallWeek),
    /* 73 */ Counter(meta::kUserMonthlyPosted),
    /* 74 */ Counter(meta::kSysMonthlyPosted),
    /* 75 */ Counter(meta::kUserYearlyPosted),
    /* 76 */ Counter(meta::kSysYearlyPosted),
    /* 77 */ Counter(meta::kUserMonthlyWeek),
    /* 78 */ Counter(meta::kSysMonthlyWeek),
    /* 79 */ Counter(meta::kUserYearlyWeek),
    /* 80 */ Counter(meta::kSysYearlyWeek),
    /* 81 */ Counter(meta::kUserRegularPosted),
    /* 82 */ Counter(meta::kSysRegularPosted),
    /* 83 */ Counter(meta::kUserRegularWeek),
    /* 84 */ Counter(meta::kSysRegularWeek),
    /* 85 */ Counter(meta::kSysSubsPosted),
    /* 86 */ Counter(meta::kUserSubsPosted),
    /* 87 */ Counter(meta::kSysSubsWeek),
    /* 88 */ Counter(meta::kUserSubsWeek),
    /* 89 */ Value(meta::kWhoTo, kCaller, [](S s) { return s.lists.whoTo; }),
    /* 90 */
    Value(meta::kAge, kCaller,
          [](S s) {
            // The sign is tested before formatting, as an unknown age would otherwise print as
            // "-1"; age 0 is valid and prints "0". Taking the day from s.now keeps the age in step
            // with the date tokens.
            const int age = UserAge(s.state.userBirthDate(), s.now);
            return age < 0 ? std::string("<Unknown>") : Number(age);
          }),
    /* 91 */
    Value(meta::kMsgsPosted, kCaller, [](S s) { return Number(s.state.userMsgsPosted()); }),
    /* 92 */
    Value(meta::kUserLast, kCaller, [](S s) { return AfterFirstWord(s.state.userName()); }),
    /* 93 */ Value(meta::kLineNumber, kSystem, [](S s) { return std::string(s.nodeText); }),
}};

std::string LongDate(int day, int month) {
  std::string_view suffix = "th of ";
  // Days are compared whole, not by last digit, so 11, 12 and 13 keep "th" while 21, 22 and 23
  // change: day 22 of month 3 gives "22nd of March".
  if (day == 1 || day == 21 || day == 31) {
    suffix = "st of ";
  } else if (day == 2 || day == 22) {
    suffix = "nd of ";
  } else if (day == 3 || day == 23) {
    suffix = "rd of ";
  }
  // Built up with += because std::string accepts a string_view there, while + between the two may
  // not compile.
  std::string text = std::to_string(day);
  text += suffix;
  // Without this test month 0 would become a huge index after the cast. A month out of range
  // leaves the text ending in "of ".
  if (month >= 1 && month <= 12) text += kMonthNames[static_cast<size_t>(month - 1)];
  return text;
}

// Without a blank, find answers npos and substr returns the whole name; a name that starts with a
// blank gives an empty text.
std::string FirstWord(std::string_view name) { return std::string(name.substr(0, name.find(' '))); }

std::string AfterFirstWord(std::string_view name) {
  // Splits at the first blank only: "AB CD EF" gives "CD EF", and a name of one word comes back
  // whole. For "AB " the start equals the size, which substr allows, so the result is empty.
  const size_t blank = name.find(' ');
  return std::string(blank == std::string_view::npos ? name : name.substr(blank + 1));
}

}  // namespace kivo
