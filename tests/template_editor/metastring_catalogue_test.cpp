// The metastring catalogue: the lists each side offers, in their order with the separators, the
// lines they show, and that the engine's table holds the same tokens and expands every one.
#include "common/metastring_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/state_record.h"
#include "engine/posting/metastrings.h"
#include "engine/posting/pending_message.h"
#include "engine/posting/template_expansion.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

// One expected entry, spelled out here and not read from the catalogue, so that a changed token,
// wording or order there fails a test instead of being followed.
struct Listed {
  const char* token;  // "" for a separator
  const char* description;
};

// The user list as the sysop sees it in a user template.
const std::vector<Listed> kUserList = {
    {"%ADDRESS1%", "Address line one in the users record"},
    {"%ADDRESS2%", "Address line two in the users record"},
    {"%ADDRESS3%", "Address line three in the users record"},
    {"%AGE%", "The User's age in years..ie.21,35,52...etc.."},
    {"%BBSNAME%", "The BBS name (as setup)"},
    {"%CALLS%", "The  number of  calls made by the user to your BBS."},
    {"%DATAPHONE%", "The data phone number of the user"},
    {"%DATE%", "The date that KIVO posted the message"},
    {"%DAYOFWEEK%", "The day of the week that the message was generated"},
    {"%DOBDAY%", "The DAY of the Users Date Of Birth. ie 01-31"},
    {"%DOBMONTH%", "The MONTH of the Users Date Of Birth. i.e. 01-12"},
    {"%DOBYEAR%", "The YEAR of the Users Date of Birth (2 digits)"},
    {"%DOORNAME%", "Doorname when user dropped carrier.(C/Drop Msg ONLY)"},
    {"%DOWNLOAD#%", "TOTAL number of files downloaded by user."},
    {"%DOWNLOADK%", "TOTAL Kb downloaded by user."},
    {"%FROM%", "Specifies the From field"},
    {"%HANDLE%", "The users handle"},
    {"%LINE#%", "Reports the line/node the user was connected to."},
    {"%MSGSPOSTED%", "TOTAL number of messages posted by the user."},
    {"%PASSWORD%", "Generates list of passwords tried(Watchdog Msg ONLY)"},
    {"%PRIVATE%", "Toggles private flag"},
    {"%SUBJECT%", "Specifies the subject"},
    {"%SYSOPFIRST%", "Sysop's first name"},
    {"%SYSOPNAME%", "Name of Sysop"},
    {"%TIME%", "The time that KIVO posted the message"},
    {"%TO%", "Specifies the To field"},
    {"%UPLOAD%", "Generates a list of filenames that were uploaded."},
    {"%UPLOAD#%", "TOTAL Number of files uploaded by user."},
    {"%UPLOADK%", "TOTAL Kb uploaded by user."},
    {"%USERFIRST%", "User's first name"},
    {"%USERLAST%", "User's Last name"},
    {"%USERNAME%", "Name of User"},
    {"%USERNUMBER%", "The number of the user in RA's userbase"},
    {"%VOICEPHONE%", "The voice phone number of the user"},
};

// The sysop list: the user list with two more, then the report counters behind separators.
std::vector<std::string> SysopTokens() {
  // Builds the expected order, 96 entries in all. The 34 user entries and two additions fill
  // indexes 0 to 35. Each of the two periods then adds 29: a separator, 14 sysop counters, a total
  // and 13 user counters. A last separator and %WHOTO% complete the list, which puts the
  // separators at 36, 65 and 94.
  std::vector<std::string> tokens;
  for (const Listed& entry : kUserList) {
    tokens.push_back(entry.token);
    // The two extra names are slotted in right after their alphabetical neighbours, so the copied
    // list stays in order. Pushing one changes back(), but %BIRTHDAYNAME% does not match the
    // second test, so one pass never adds both.
    if (tokens.back() == "%BBSNAME%") tokens.push_back("%BIRTHDAYNAME%");
    if (tokens.back() == "%DOWNLOADK%") tokens.push_back("%DRIVEINFO%");
  }
  const std::vector<std::string> counters = {"BDAY", "DAILY",   "DROP",    "KEYWORD", "MONTHLY",
                                             "MSGS", "NTHCALL", "REGULAR", "SUBS",    "TIMESON",
                                             "UPLD", "WDOG",    "WELC",    "YEARLY"};
  for (const char* period : {"POSTED", "WEEK"}) {
    tokens.push_back("");
    const bool daily = std::string(period) == "POSTED";
    auto name = [&](const std::string& side, const std::string& counter) {
      // MSGS is the irregular counter: it has no POSTED in its daily name and puts WEEK after
      // MSGS, giving %SYSMSGS% and %SYSMSGSWEEK%. The others join side, counter and period, as in
      // %SYSBDAYPOSTED% and %SYSBDAYWEEK%.
      if (counter == "MSGS") return "%" + side + "MSGS" + (daily ? "" : "WEEK") + "%";
      return "%" + side + counter + period + "%";
    };
    for (const std::string& counter : counters) tokens.push_back(name("SYS", counter));
    // The total covers both sides and stands between the sysop counters and the user counters.
    tokens.push_back(daily ? "%TOTALMSGS%" : "%TOTALMSGSWEEK%");
    for (const std::string& counter : counters) {
      // The daily report of the sysop has no user side.
      if (counter == "DAILY") continue;
      tokens.push_back(name("USER", counter));
    }
  }
  tokens.push_back("");
  tokens.push_back("%WHOTO%");
  return tokens;
}

std::vector<std::string> TokensOf(const std::vector<const MetastringEntry*>& entries) {
  std::vector<std::string> tokens;
  // Separators are kept, as empty strings, so comparing the lists also checks where they stand.
  for (const MetastringEntry* entry : entries) tokens.emplace_back(entry->token);
  return tokens;
}

TEST(MetastringCatalogue, UserSideOffersTheThirtyFourUserEntries) {
  const std::vector<const MetastringEntry*> offered = MetastringsOffered(MetastringSide::kUser);
  // Fatal on a mismatch, because the loop below indexes kUserList with positions from the offered
  // list.
  ASSERT_EQ(offered.size(), 34u);
  for (size_t i = 0; i < offered.size(); ++i) {
    EXPECT_EQ(offered[i]->token, kUserList[i].token) << i;
    EXPECT_EQ(offered[i]->description, kUserList[i].description) << i;
  }
}

TEST(MetastringCatalogue, SysopSideOffersNinetySixInOrderWithSeparators) {
  const std::vector<const MetastringEntry*> offered = MetastringsOffered(MetastringSide::kSysop);
  const std::vector<std::string> expected = SysopTokens();
  // Checks the list built by the helper itself, so a slip in its loops is not mistaken for a
  // catalogue error.
  ASSERT_EQ(expected.size(), 96u);
  EXPECT_EQ(TokensOf(offered), expected);
  // Token lists show a separator only as an empty string, so the headings are checked here by
  // position.
  const std::map<size_t, std::string> separators = {
      {36, " ********* DAILY REPORTS ONLY ************"},
      {65, " ********* WEEKLY REPORTS ONLY ***********"},
      {94, " **** ONLY IN REGULAR,MONTHLY, AND YEARLY ****"}};
  for (const auto& [index, description] : separators) {
    EXPECT_TRUE(offered[index]->isSeparator()) << index;
    EXPECT_EQ(offered[index]->description, description) << index;
  }
  std::map<std::string, std::string> described;
  for (const MetastringEntry* entry : offered) {
    // The three separators share the empty key and overwrite one another, which does no harm
    // because only named tokens are looked up below. A token that is not offered yields an empty
    // description there and fails its comparison.
    described[std::string(entry->token)] = entry->description;
  }
  EXPECT_EQ(described["%BIRTHDAYNAME%"], "Users that KIVO has posted a MSG to.(Bday Msgs ONLY)");
  EXPECT_EQ(described["%DRIVEINFO%"], "This will give info on your hard drives.");
  EXPECT_EQ(described["%SYSMSGS%"], "Total number of Sysop MSG's posted on the previous day.");
  EXPECT_EQ(described["%TOTALMSGS%"], "Total number of MSG's (Sysop + User) posted prev. day.");
  EXPECT_EQ(described["%TOTALMSGSWEEK%"], "Total User AND Sysop MSG's sent last week.");
  EXPECT_EQ(described["%WHOTO%"], "If the @All macro is used,generates a list of names.");
}

TEST(MetastringCatalogue, EachLineIsNamePaddedBarAndDescription) {
  for (const MetastringEntry& entry : kMetastringCatalogue) {
    const std::string line = MetastringLine(entry);
    // The length is fixed whatever the entry holds. The check is fatal because the ones below read
    // at fixed columns, which a shorter line might not have.
    ASSERT_EQ(line.size(), 76u);
    EXPECT_EQ(line.substr(0, entry.token.size()), entry.token);
    // The search starts right after the name, so only blanks may stand before column 19. %AGE% has
    // 5 characters and is followed by 14 blanks; %USERMONTHLYPOSTED% has 19 and meets the bar
    // directly. A separator has no name and starts with 19 blanks.
    EXPECT_EQ(line.find_first_not_of(' ', entry.token.size()), 19u) << line;
    EXPECT_EQ(line[19], '\xB3');
    // With the bar in column 19 the description starts at 20, which leaves 56 of the 76 characters
    // for it.
    EXPECT_EQ(line.substr(20, entry.description.size()), entry.description);
  }
}

TEST(MetastringCatalogue, EngineTableHoldsTheSameTokens) {
  std::map<std::string, int> inCatalogue;
  for (const MetastringEntry& entry : kMetastringCatalogue) {
    if (!entry.isSeparator()) ++inCatalogue[std::string(entry.token)];
  }
  // These are the 96 entries of the sysop list less its three separators.
  ASSERT_EQ(kMetastrings.size(), 93u);
  std::map<std::string, int> inEngine;
  for (const Metastring& metastring : kMetastrings) ++inEngine[std::string(metastring.token)];
  // The maps are sorted by token, so the two tables may differ in order but not in content or in
  // how often a token occurs.
  EXPECT_EQ(inEngine, inCatalogue);
  // Equal counts alone would let a token stand twice in both tables; this rules that out for both
  // at once.
  for (const auto& [token, count] : inEngine) EXPECT_EQ(count, 1) << token;
}

TEST(MetastringCatalogue, EngineExpandsEveryNameOffered) {
  // The order of these locals matters: they are destroyed in reverse, so the working directory
  // guard goes before the directory it entered, and the clock guard before its clock.
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  FakeClock clock(LocalDateTime{2025, 3, 1, 13, 45, 0, 0, 6});
  ScopedClock scopedClock(clock);
  OwnedRecord<StateRecord> state = CreateStateFile("", "");
  PendingMessage message;
  ExpansionContext context{state.view(), message, "Test BBS", "1", {}};
  // The sysop list includes the user names too, so one pass covers both sides.
  for (const MetastringEntry* entry : MetastringsOffered(MetastringSide::kSysop)) {
    if (entry->isSeparator()) continue;
    // The brackets keep the line from being only a token. A name with nothing to report may expand
    // to nothing: "<>" no longer holds the token and differs from the input, so it passes.
    const std::string line = "<" + std::string(entry->token) + ">";
    const std::string expanded = ExpandMetastrings(line, context);
    EXPECT_EQ(expanded.find(entry->token), std::string::npos) << entry->token;
    EXPECT_NE(expanded, line) << entry->token;
  }
}

}  // namespace
}  // namespace kivo
