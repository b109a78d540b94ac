// The metastrings: the words of the form %NAME% that a message template may hold.
//
// Each token is spelled once, here. The engine's table (the order in which an expansion
// replaces them, and what each is replaced by) names these constants; the template editor's
// pick list is kMetastringCatalogue below, which gives every token a description and says on
// which side it is offered. A test proves that the catalogue and the engine's table hold the
// same 93 tokens.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

namespace meta {
// Values of the caller, the system and the clock.
inline constexpr std::string_view kUserName = "%USERNAME%";
inline constexpr std::string_view kSysopName = "%SYSOPNAME%";
inline constexpr std::string_view kDate = "%DATE%";
inline constexpr std::string_view kTime = "%TIME%";
inline constexpr std::string_view kBbsName = "%BBSNAME%";
inline constexpr std::string_view kSysopFirst = "%SYSOPFIRST%";
inline constexpr std::string_view kUserFirst = "%USERFIRST%";
inline constexpr std::string_view kDayOfWeek = "%DAYOFWEEK%";
inline constexpr std::string_view kDataPhone = "%DATAPHONE%";
inline constexpr std::string_view kVoicePhone = "%VOICEPHONE%";
inline constexpr std::string_view kHandle = "%HANDLE%";
inline constexpr std::string_view kAddress1 = "%ADDRESS1%";
inline constexpr std::string_view kAddress2 = "%ADDRESS2%";
inline constexpr std::string_view kAddress3 = "%ADDRESS3%";
inline constexpr std::string_view kDoorName = "%DOORNAME%";
inline constexpr std::string_view kCalls = "%CALLS%";
inline constexpr std::string_view kUserNumber = "%USERNUMBER%";
inline constexpr std::string_view kUploadCount = "%UPLOAD#%";
inline constexpr std::string_view kDownloadCount = "%DOWNLOAD#%";
inline constexpr std::string_view kUploadK = "%UPLOADK%";
inline constexpr std::string_view kDownloadK = "%DOWNLOADK%";
inline constexpr std::string_view kDobDay = "%DOBDAY%";
inline constexpr std::string_view kDobMonth = "%DOBMONTH%";
inline constexpr std::string_view kDobYear = "%DOBYEAR%";
inline constexpr std::string_view kAge = "%AGE%";
inline constexpr std::string_view kMsgsPosted = "%MSGSPOSTED%";
inline constexpr std::string_view kUserLast = "%USERLAST%";
inline constexpr std::string_view kLineNumber = "%LINE#%";
inline constexpr std::string_view kDriveInfo = "%DRIVEINFO%";
// Header metastrings and the private flag.
inline constexpr std::string_view kFrom = "%FROM%";
inline constexpr std::string_view kTo = "%TO%";
inline constexpr std::string_view kSubject = "%SUBJECT%";
inline constexpr std::string_view kPrivate = "%PRIVATE%";
// Lists.
inline constexpr std::string_view kPassword = "%PASSWORD%";
inline constexpr std::string_view kUpload = "%UPLOAD%";
inline constexpr std::string_view kBirthdayName = "%BIRTHDAYNAME%";
inline constexpr std::string_view kWhoTo = "%WHOTO%";
// Counters of the previous day.
inline constexpr std::string_view kSysBdayPosted = "%SYSBDAYPOSTED%";
inline constexpr std::string_view kSysDailyPosted = "%SYSDAILYPOSTED%";
inline constexpr std::string_view kSysDropPosted = "%SYSDROPPOSTED%";
inline constexpr std::string_view kSysKeywordPosted = "%SYSKEYWORDPOSTED%";
inline constexpr std::string_view kSysMonthlyPosted = "%SYSMONTHLYPOSTED%";
inline constexpr std::string_view kSysMsgs = "%SYSMSGS%";
inline constexpr std::string_view kSysNthCallPosted = "%SYSNTHCALLPOSTED%";
inline constexpr std::string_view kSysRegularPosted = "%SYSREGULARPOSTED%";
inline constexpr std::string_view kSysSubsPosted = "%SYSSUBSPOSTED%";
inline constexpr std::string_view kSysTimesOnPosted = "%SYSTIMESONPOSTED%";
inline constexpr std::string_view kSysUpldPosted = "%SYSUPLDPOSTED%";
inline constexpr std::string_view kSysWdogPosted = "%SYSWDOGPOSTED%";
inline constexpr std::string_view kSysWelcPosted = "%SYSWELCPOSTED%";
inline constexpr std::string_view kSysYearlyPosted = "%SYSYEARLYPOSTED%";
inline constexpr std::string_view kTotalMsgs = "%TOTALMSGS%";
inline constexpr std::string_view kUserBdayPosted = "%USERBDAYPOSTED%";
inline constexpr std::string_view kUserDropPosted = "%USERDROPPOSTED%";
inline constexpr std::string_view kUserKeywordPosted = "%USERKEYWORDPOSTED%";
inline constexpr std::string_view kUserMonthlyPosted = "%USERMONTHLYPOSTED%";
inline constexpr std::string_view kUserMsgs = "%USERMSGS%";
inline constexpr std::string_view kUserNthCallPosted = "%USERNTHCALLPOSTED%";
inline constexpr std::string_view kUserRegularPosted = "%USERREGULARPOSTED%";
inline constexpr std::string_view kUserSubsPosted = "%USERSUBSPOSTED%";
inline constexpr std::string_view kUserTimesOnPosted = "%USERTIMESONPOSTED%";
inline constexpr std::string_view kUserUpldPosted = "%USERUPLDPOSTED%";
inline constexpr std::string_view kUserWdogPosted = "%USERWDOGPOSTED%";
inline constexpr std::string_view kUserWelcPosted = "%USERWELCPOSTED%";
inline constexpr std::string_view kUserYearlyPosted = "%USERYEARLYPOSTED%";
// Counters of the last week.
inline constexpr std::string_view kSysBdayWeek = "%SYSBDAYWEEK%";
inline constexpr std::string_view kSysDailyWeek = "%SYSDAILYWEEK%";
inline constexpr std::string_view kSysDropWeek = "%SYSDROPWEEK%";
inline constexpr std::string_view kSysKeywordWeek = "%SYSKEYWORDWEEK%";
inline constexpr std::string_view kSysMonthlyWeek = "%SYSMONTHLYWEEK%";
inline constexpr std::string_view kSysMsgsWeek = "%SYSMSGSWEEK%";
inline constexpr std::string_view kSysNthCallWeek = "%SYSNTHCALLWEEK%";
inline constexpr std::string_view kSysRegularWeek = "%SYSREGULARWEEK%";
inline constexpr std::string_view kSysSubsWeek = "%SYSSUBSWEEK%";
inline constexpr std::string_view kSysTimesOnWeek = "%SYSTIMESONWEEK%";
inline constexpr std::string_view kSysUpldWeek = "%SYSUPLDWEEK%";
inline constexpr std::string_view kSysWdogWeek = "%SYSWDOGWEEK%";
inline constexpr std::string_view kSysWelcWeek = "%SYSWELCWEEK%";
inline constexpr std::string_view kSysYearlyWeek = "%SYSYEARLYWEEK%";
inline constexpr std::string_view kTotalMsgsWeek = "%TOTALMSGSWEEK%";
inline constexpr std::string_view kUserBdayWeek = "%USERBDAYWEEK%";
inline constexpr std::string_view kUserDropWeek = "%USERDROPWEEK%";
inline constexpr std::string_view kUserKeywordWeek = "%USERKEYWORDWEEK%";
inline constexpr std::string_view kUserMonthlyWeek = "%USERMONTHLYWEEK%";
inline constexpr std::string_view kUserMsgsWeek = "%USERMSGSWEEK%";
inline constexpr std::string_view kUserNthCallWeek = "%USERNTHCALLWEEK%";
inline constexpr std::string_view kUserRegularWeek = "%USERREGULARWEEK%";
inline constexpr std::string_view kUserSubsWeek = "%USERSUBSWEEK%";
inline constexpr std::string_view kUserTimesOnWeek = "%USERTIMESONWEEK%";
inline constexpr std::string_view kUserUpldWeek = "%USERUPLDWEEK%";
inline constexpr std::string_view kUserWdogWeek = "%USERWDOGWEEK%";
inline constexpr std::string_view kUserWelcWeek = "%USERWELCWEEK%";
inline constexpr std::string_view kUserYearlyWeek = "%USERYEARLYWEEK%";
}  // namespace meta

// How many metastrings there are.
inline constexpr size_t kMetastringTokenCount = 93;

// One line of the pick list: a metastring with its description, or a separator (no token) that
// heads a group and inserts nothing.
struct MetastringEntry {
  std::string_view token;        // "%USERNAME%"; empty for a separator
  std::string_view description;  // at most kMetastringDescriptionWidth characters
  bool userSide;                 // offered in user templates too (every entry is offered to sysops)

  constexpr bool isSeparator() const { return token.empty(); }
};

inline constexpr size_t kMetastringNameWidth = 19;
inline constexpr size_t kMetastringDescriptionWidth = 56;
// The name column, "│", the description column.
inline constexpr size_t kMetastringLineWidth =
    kMetastringNameWidth + 1 + kMetastringDescriptionWidth;

// The sysop list in its order: the 93 metastrings and the three separators. The user list is
// the entries marked userSide, in the same order.
inline constexpr size_t kMetastringCatalogueSize = 96;
extern const std::array<MetastringEntry, kMetastringCatalogueSize> kMetastringCatalogue;

enum class MetastringSide { kUser, kSysop };

// The entries offered on one side, in list order: 34 for users, all 96 for sysops.
std::vector<const MetastringEntry*> MetastringsOffered(MetastringSide side);

// The 76-character line of an entry: the token padded to 19 characters, "│" (code page 437),
// the description padded to 56.
std::string MetastringLine(const MetastringEntry& entry);

}  // namespace kivo
