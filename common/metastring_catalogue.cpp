/*
 * Defines the pick list of template metastrings and turns it into what an editor shows. The list
 * is one constant array, checked while compiling for token form, duplicates, column widths and the
 * number of tokens. MetastringsOffered filters it for one side and hands out pointers into the
 * array, and MetastringLine formats one such entry as a fixed-width line. The formatter does no
 * checks of its own: it relies on the compile-time check to know that nothing in the array is too
 * long for its column.
 */
#include "common/metastring_catalogue.h"

namespace kivo {

namespace {

// These two names stand for the userSide flag of a row, so that the table below reads as a list of
// audiences rather than of true and false.
constexpr bool kUser = true;    // offered in user and sysop templates
constexpr bool kSysop = false;  // offered in sysop templates only

// Builds a heading row. The empty token is what makes isSeparator() true, and kSysop keeps the
// heading out of the user list, where the groups it introduces do not appear.
constexpr MetastringEntry Separator(std::string_view description) {
  return {{}, description, kSysop};
}

}  // namespace

// The header declares this array extern, which gives the definition external linkage although it
// is constexpr; constexpr is needed for the static_assert below to read it. Row order is display
// order on both sides. The size is fixed at 96, so adding a metastring means raising
// kMetastringCatalogueSize and kMetastringTokenCount together. A metastring row placed under a
// separator belongs to that group by position alone.
constexpr std::array<MetastringEntry, kMetastringCatalogueSize> kMetastringCatalogue = {{
    {meta::kAddress1, "Address line one in the users record", kUser},
    {meta::kAddress2, "Address line two in the users record", kUser},
    {meta::kAddress3, "Address line three in the users record", kUser},
    {meta::kAge, "The User's age in years..ie.21,35,52...etc..", kUser},
    {meta::kBbsName, "The BBS name (as setup)", kUser},
    {meta::kBirthdayName, "Users that KIVO has posted a MSG to.(Bday Msgs ONLY)", kSysop},
    {meta::kCalls, "The  number of  calls made by the user to your BBS.", kUser},
    {meta::kDataPhone, "The data phone number of the user", kUser},
    {meta::kDate, "The date that KIVO posted the message", kUser},
    {meta::kDayOfWeek, "The day of the week that the message was generated", kUser},
    {meta::kDobDay, "The DAY of the Users Date Of Birth. ie 01-31", kUser},
    {meta::kDobMonth, "The MONTH of the Users Date Of Birth. i.e. 01-12", kUser},
    {meta::kDobYear, "The YEAR of the Users Date of Birth (2 digits)", kUser},
    {meta::kDoorName, "Doorname when user dropped carrier.(C/Drop Msg ONLY)", kUser},
    {meta::kDownloadCount, "TOTAL number of files downloaded by user.", kUser},
    {meta::kDownloadK, "TOTAL Kb downloaded by user.", kUser},
    {meta::kDriveInfo, "This will give info on your hard drives.", kSysop},
    {meta::kFrom, "Specifies the From field", kUser},
    {meta::kHandle, "The users handle", kUser},
    {meta::kLineNumber, "Reports the line/node the user was connected to.", kUser},
    {meta::kMsgsPosted, "TOTAL number of messages posted by the user.", kUser},
    {meta::kPassword, "Generates list of passwords tried(Watchdog Msg ONLY)", kUser},
    {meta::kPrivate, "Toggles private flag", kUser},
    {meta::kSubject, "Specifies the subject", kUser},
    {meta::kSysopFirst, "Sysop's first name", kUser},
    {meta::kSysopName, "Name of Sysop", kUser},
    {meta::kTime, "The time that KIVO posted the message", kUser},
    {meta::kTo, "Specifies the To field", kUser},
    {meta::kUpload, "Generates a list of filenames that were uploaded.", kUser},
    {meta::kUploadCount, "TOTAL Number of files uploaded by user.", kUser},
    {meta::kUploadK, "TOTAL Kb uploaded by user.", kUser},
    {meta::kUserFirst, "User's first name", kUser},
    {meta::kUserLast, "User's Last name", kUser},
    {meta::kUserName, "Name of User", kUser},
    {meta::kUserNumber, "The number of the user in RA's userbase", kUser},
    {meta::kVoicePhone, "The voice phone number of the user", kUser},

    Separator(" ********* DAILY REPORTS ONLY ************"),
    {meta::kSysBdayPosted, "Sysop Birthday reports posted on the previous day.", kSysop},
    {meta::kSysDailyPosted, "Daily reports posted on the previous day.", kSysop},
    {meta::kSysDropPosted, "Sysop Carrier Drop reports posted on the previous day.", kSysop},
    {meta::kSysKeywordPosted, "Sysop KeyWord reports posted on the previous day.", kSysop},
    {meta::kSysMonthlyPosted, "Sysop Monthly reports posted on the previous day.", kSysop},
    {meta::kSysMsgs, "Total number of Sysop MSG's posted on the previous day.", kSysop},
    {meta::kSysNthCallPosted, "Sysop Nth Call reports posted on the previous day.", kSysop},
    {meta::kSysRegularPosted, "Sysop Regular Post reports posted on the previous day.", kSysop},
    {meta::kSysSubsPosted, "Sysop Subs Expiry reports posted on the previous day.", kSysop},
    {meta::kSysTimesOnPosted, "Sysop Times On reports posted on the previous day.", kSysop},
    {meta::kSysUpldPosted, "Sysop Upload reports posted on the previous day.", kSysop},
    {meta::kSysWdogPosted, "Sysop Watchdog reports posted on the previous day.", kSysop},
    {meta::kSysWelcPosted, "Sysop New User reports posted on the previous day.", kSysop},
    {meta::kSysYearlyPosted, "Sysop Yearly reports posted on the previous day.", kSysop},
    {meta::kTotalMsgs, "Total number of MSG's (Sysop + User) posted prev. day.", kSysop},
    {meta::kUserBdayPosted, "User Birthday MSG's posted on the previous day.", kSysop},
    {meta::kUserDropPosted, "User Carrier Drop MSG's posted on the previous day.", kSysop},
    {meta::kUserKeywordPosted, "User KeyWord MSG's posted on the previous day.", kSysop},
    {meta::kUserMonthlyPosted, "User Monthly MSG's posted on the previous day.", kSysop},
    {meta::kUserMsgs, "Total number of User MSG's posted on the previous day.", kSysop},
    {meta::kUserNthCallPosted, "User Nth Call MSG's posted on the previous day.", kSysop},
    {meta::kUserRegularPosted, "User Regular Post MSG's posted on the previous day.", kSysop},
    {meta::kUserSubsPosted, "User Subs Expiry MSG's posted on the previous day.", kSysop},
    {meta::kUserTimesOnPosted, "User Times On MSG's posted on the previous day.", kSysop},
    {meta::kUserUpldPosted, "User Upload MSG's posted on the previous day.", kSysop},
    {meta::kUserWdogPosted, "User Watchdog MSG's posted on the previous day.", kSysop},
    {meta::kUserWelcPosted, "Welcome MSG's to new users posted on the previous day.", kSysop},
    {meta::kUserYearlyPosted, "User Yearly MSG's posted on the previous day.", kSysop},

    Separator(" ********* WEEKLY REPORTS ONLY ***********"),
    {meta::kSysBdayWeek, "Sysop Birthday reports sent last week.", kSysop},
    {meta::kSysDailyWeek, "Daily reports sent last week.", kSysop},
    {meta::kSysDropWeek, "Sysop Carrier Drop reports sent last week.", kSysop},
    {meta::kSysKeywordWeek, "Sysop KeyWord reports sent last week.", kSysop},
    {meta::kSysMonthlyWeek, "Sysop Monthly reports sent last week.", kSysop},
    {meta::kSysMsgsWeek, "Total Sysop MSG's sent last week.", kSysop},
    {meta::kSysNthCallWeek, "Sysop Nth Call reports sent last week.", kSysop},
    {meta::kSysRegularWeek, "Sysop Regular Post reports sent last week.", kSysop},
    {meta::kSysSubsWeek, "Sysop Subs Expiry reports sent last week.", kSysop},
    {meta::kSysTimesOnWeek, "Sysop Times On reports sent last week.", kSysop},
    {meta::kSysUpldWeek, "Sysop Upload reports sent last week.", kSysop},
    {meta::kSysWdogWeek, "Sysop Watchdog reports sent last week.", kSysop},
    {meta::kSysWelcWeek, "Sysop New User reports sent last week.", kSysop},
    {meta::kSysYearlyWeek, "Sysop Yearly reports sent last week.", kSysop},
    {meta::kTotalMsgsWeek, "Total User AND Sysop MSG's sent last week.", kSysop},
    {meta::kUserBdayWeek, "User Birthday MSG's sent last week.", kSysop},
    {meta::kUserDropWeek, "User Carrier Drop MSG's sent last week.", kSysop},
    {meta::kUserKeywordWeek, "User KeyWord MSG's sent last week.", kSysop},
    {meta::kUserMonthlyWeek, "User Monthly MSG's sent last week.", kSysop},
    {meta::kUserMsgsWeek, "Total User MSG's sent last week.", kSysop},
    {meta::kUserNthCallWeek, "User Nth Call MSG's sent last week.", kSysop},
    {meta::kUserRegularWeek, "User Regular Post MSG's sent last week.", kSysop},
    {meta::kUserSubsWeek, "User Subs Expiry MSG's sent last week.", kSysop},
    {meta::kUserTimesOnWeek, "User Times On MSG's sent last week.", kSysop},
    {meta::kUserUpldWeek, "User Upload MSG's sent last week.", kSysop},
    {meta::kUserWdogWeek, "User Watchdog MSG's sent last week.", kSysop},
    {meta::kUserWelcWeek, "Welcome MSG's to new users sent last week.", kSysop},
    {meta::kUserYearlyWeek, "User Yearly MSG's sent last week.", kSysop},

    Separator(" **** ONLY IN REGULAR,MONTHLY, AND YEARLY ****"),
    {meta::kWhoTo, "If the @All macro is used,generates a list of names.", kSysop},
}};

namespace {

// The catalogue names every metastring once, and each line fits its columns.
constexpr bool CatalogueIsWellFormed() {
  // Counts the rows that carry a token; separators are left out, so 96 rows with three separators
  // give 93.
  size_t tokens = 0;
  for (size_t i = 0; i < kMetastringCatalogue.size(); ++i) {
    const MetastringEntry& entry = kMetastringCatalogue[i];
    // MetastringLine pads with resize(), which would cut a longer token without notice. The
    // longest ones, such as %USERKEYWORDPOSTED%, have exactly 19 characters and just fit.
    if (entry.token.size() > kMetastringNameWidth) return false;
    if (entry.description.size() > kMetastringDescriptionWidth) return false;
    if (entry.isSeparator()) {
      // A separator marked for users would show up in the user list, because MetastringsOffered
      // looks only at userSide there. Separators have no token, so the checks that follow do not
      // apply to them.
      if (entry.userSide) return false;
      continue;
    }
    // The length test rejects "%%", which has no name, and a lone "%", whose single character
    // would pass as both the first and the last.
    if (entry.token.size() < 3 || entry.token.front() != '%' || entry.token.back() != '%') {
      return false;
    }
    ++tokens;
    // Comparing with later rows only is enough, since each pair is met once, from its earlier row.
    // A separator further down cannot match, because the token held here is not empty.
    for (size_t j = i + 1; j < kMetastringCatalogue.size(); ++j) {
      if (kMetastringCatalogue[j].token == entry.token) return false;
    }
  }
  // Rows left out of the initializer would be filled with empty entries that look like separators.
  // Deleting one metastring without changing the constants therefore gives 92 here and stops the
  // build.
  return tokens == kMetastringTokenCount;
}
static_assert(CatalogueIsWellFormed());

}  // namespace

// The pointers refer to elements of the constant array, so they stay valid for the whole run and
// the caller must not free them.
std::vector<const MetastringEntry*> MetastringsOffered(MetastringSide side) {
  std::vector<const MetastringEntry*> offered;
  for (const MetastringEntry& entry : kMetastringCatalogue) {
    // The sysop side takes each row without looking at its flag, separators included, which gives
    // 96 entries. The user side takes the 34 flagged rows, and no separator is among them.
    if (side == MetastringSide::kSysop || entry.userSide) offered.push_back(&entry);
  }
  return offered;
}

// Builds the line by padding after each column, so the bar stands at index 19 and the description
// starts at index 20 whatever the token's length. For %AGE%, 5 characters are followed by 14
// blanks; a separator gets 19 blanks before the bar.
std::string MetastringLine(const MetastringEntry& entry) {
  std::string line(entry.token);
  line.resize(kMetastringNameWidth, ' ');
  // The bar is written as its single code page 437 byte. As a UTF-8 character it would take three
  // bytes, and the resize() below, which counts bytes, would leave the line two columns short.
  line += '\xB3';
  line += entry.description;
  // Pads to 19 + 1 + 56 = 76 characters, so that lines of different entries have equal length.
  line.resize(kMetastringLineWidth, ' ');
  return line;
}

}  // namespace kivo
