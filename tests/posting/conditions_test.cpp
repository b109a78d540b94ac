// Conditions on the user and actions on his USERS.BBS record.
#include "engine/posting/conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fatal_error.h"
#include "tests/posting/posting_fixture.h"

namespace kivo {
namespace {

using test::PostingBbs;

// Offsets count raw bytes of USERS.BBS, so these tests pin the layout on disk and not only what
// the record's accessors return. Record n starts at n * 1016: the security word of record 1 is at
// 1016 + 450 = 1466.
constexpr size_t kRecord = 1016;
// Four bytes, 436 to 439, one each for the flags A to D. Flag 1 of a letter is bit 0 and flag 8 is
// bit 7, so A1 is 0x01 in the first byte and D8 is 0x80 in the last.
constexpr size_t kFlagsAt = 436;
constexpr size_t kSecurityAt = 450;
constexpr size_t kGroupAt = 485;

// The creation values must let the fixture's caller pass every condition, because the cases below
// change just the field they are about and the first one changes nothing.
OwnedRecord<MessageConfig> NewSlot() {
  OwnedRecord<MessageConfig> slot;
  slot->SetCreationValues();
  return slot;
}

// Reads a word stored low byte first: the bytes 4D 00 give 77. at() throws on an offset past the
// end, so a file that came out too short fails the test instead of being read out of bounds.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// Every byte of the two files is the same, but the security word, the four flag bytes and the
// group word of record `recordNo`.
void ExpectOnlyActionFieldsDiffer(const std::vector<uint8_t>& before,
                                  const std::vector<uint8_t>& after, size_t recordNo) {
  // ASSERT in a helper leaves only the helper and not the calling test. It has to stop here on a
  // size mismatch, because the loop indexes both vectors by the size of `before`.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // For bytes in front of the record this wraps to a huge number, so `off` means something only
    // once the range test on `i` has passed.
    const size_t off = i - recordNo * kRecord;
    const bool actionField = i >= recordNo * kRecord && i < (recordNo + 1) * kRecord &&
                             ((off >= kFlagsAt && off < kFlagsAt + 4) || off == kSecurityAt ||
                              off == kSecurityAt + 1 || off == kGroupAt || off == kGroupAt + 1);
    // Action bytes are skipped, not required to differ. The caller has to check their new values
    // itself.
    if (!actionField) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
}

// A flag string has 32 characters, eight for each letter, so position 0 is A1 and position 31 is
// D8. With just those two flags on, each case asks for a flag that is known to be on or off.
TEST(FlagsMatch, ConditionCharacters) {
  PostingBbs bbs;
  OwnedRecord<StateRecord> state = bbs.State();
  state->setUserFlags(0, 0x01);  // A1
  state->setUserFlags(3, 0x80);  // D8
  const std::string any(32, '-');
  // Lays `chars` over the dashes from `pos` on. As many characters are replaced as are put in, so
  // the string keeps its 32.
  auto at = [&](size_t pos, std::string_view chars) {
    std::string s = any;
    s.replace(pos, chars.size(), chars);
    return s;
  };
  struct Case {
    std::string flags;
    bool match;
  };
  // X demands the flag on and O demands it off, while a dash or blank accepts both. " X" fails
  // because its X falls on A2, which is off; "X  O" holds because A1 is on and A4 off. An unknown
  // character such as Z fails the match.
  for (const Case& c : std::vector<Case>{{any, true},
                                         {std::string(32, ' '), true},
                                         {at(0, "X"), true},
                                         {at(0, "O"), false},
                                         {at(31, "X"), true},
                                         {at(31, "O"), false},
                                         {at(0, "XO"), true},
                                         {at(0, "XX"), false},
                                         {at(0, " X"), false},
                                         {at(0, "X  O"), true},
                                         {at(5, "Z"), false}}) {
    EXPECT_EQ(FlagsMatch(c.flags, state.view()), c.match) << c.flags;
  }
}

// The answer is read through a new bbs.State() each time, not from the record passed in. Checking
// false and then true shows that a later call overwrites the earlier answer.
TEST(CheckFlags, KeepsTheAnswerInKivoDat) {
  PostingBbs bbs;
  OwnedRecord<StateRecord> state = bbs.State();
  CheckFlags("X" + std::string(31, '-'), state.view());
  EXPECT_FALSE(bbs.State()->flagsMatch());
  CheckFlags(std::string(32, '-'), state.view());
  EXPECT_TRUE(bbs.State()->flagsMatch());
}

TEST(CheckConditions, FirstFailingConditionGivesTheCode) {
  PostingBbs bbs;  // the caller: security 20, language 1, male, group 0, age 64
  struct Case {
    const char* name;
    std::function<void(MessageConfig&)> edit;
    // The age is handed to the check and not taken from the record. -1 means unknown and passes
    // even a maximum of 30, while -4 is compared like an age and fails the minimum.
    int age;
    int code;
  };
  const std::vector<Case> cases = {
      {"all hold", [](const MessageConfig&) {}, 64, kConditionsHold},
      {"below minimum level", [](MessageConfig& m) { m.setMinSecLevel(21); }, 64, kFailSecurity},
      {"above maximum level", [](MessageConfig& m) { m.setMaxSecLevel(19); }, 64, kFailSecurity},
      {"level at both limits",
       [](MessageConfig& m) {
         // Both limits are inclusive: level 20 passes the range 20 to 20, while a minimum of 21 or
         // a maximum of 19 rejects it.
         m.setMinSecLevel(20);
         m.setMaxSecLevel(20);
       },
       64, kConditionsHold},
      {"flags", [](MessageConfig& m) { m.setCondFlags('A', 1, 'X'); }, 64, kFailFlags},
      {"language", [](MessageConfig& m) { m.setLanguageCond(2); }, 64, kFailLanguage},
      {"own language", [](MessageConfig& m) { m.setLanguageCond(1); }, 64, kConditionsHold},
      {"sex", [](MessageConfig& m) { m.setSexCond('F'); }, 64, kFailSex},
      {"own sex", [](MessageConfig& m) { m.setSexCond('M'); }, 64, kConditionsHold},
      {"group", [](MessageConfig& m) { m.setGroupCond(5); }, 64, kFailGroup},
      {"own group", [](MessageConfig& m) { m.setGroupCond(0); }, 64, kConditionsHold},
      {"too old", [](MessageConfig& m) { m.setMaxAge(30); }, 64, kFailAge},
      {"too young", [](MessageConfig& m) { m.setMinAge(70); }, 64, kFailAge},
      {"unknown age passes", [](MessageConfig& m) { m.setMaxAge(30); }, -1, kConditionsHold},
      // A birth year after the clock's two-digit year gives a negative age, which is no age.
      {"negative age is below the minimum", [](const MessageConfig&) {}, -4, kFailAge},
      {"the first failure decides",
       [](MessageConfig& m) {
         // Three conditions fail at once here: 20 is below 30, language 1 is not 2, and 64 is
         // above 10. The security code must win over the other two.
         m.setMinSecLevel(30);
         m.setLanguageCond(2);
         m.setMaxAge(10);
       },
       64, kFailSecurity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new slot, so an edit cannot carry over into the next case.
    OwnedRecord<MessageConfig> slot = NewSlot();
    c.edit(slot.view());
    OwnedRecord<StateRecord> state = bbs.State();
    // Puts the flag answer for this slot into the state that both checks below are given, so it
    // has to run before them.
    CheckFlags(CondFlagsString(slot.view()), state.view());
    EXPECT_EQ(CheckConditions(slot.view(), SexCode(slot->sexCond()), c.age, state.view()), c.code);
    // This check takes no age, so a slot that the caller fails on age alone still holds here. In
    // the three age cases no other condition fails.
    EXPECT_EQ(SysopConditionsHold(slot.view(), SexCode(slot->sexCond()), state.view()),
              c.code == kConditionsHold || c.code == kFailAge);
  }
}

TEST(LogConditionFailure, EachCodeWithItsTitleLine) {
  // The codes are written as numbers on purpose: they tie each value to its text, which the named
  // constants alone would not.
  const std::vector<std::pair<int, std::string>> codes = {
      {1, "User outside SECURITY LEVEL range specified for message"},
      {2, "User outside FLAG settings specified for message"},
      {3, "User has wrong LANGUAGE for message"},
      {4, "User wrong SEX for message"},
      {5, "User outside GROUP specified for message"},
      {6, "User outside AGE range specified for message"}};
  for (const auto& [code, text] : codes) {
    // A new installation for each code keeps the log down to the two lines of this call.
    PostingBbs bbs;
    LogConditionFailure(code, "1", "Posting Upload Message #1", bbs.Screen());
    EXPECT_EQ(bbs.Log(),
              (std::vector<std::string>{"! " + text, "! NOT Posting Upload Message #1 to User"}));
    EXPECT_EQ(bbs.ResultRow(), "NOT Posting Upload Message #1 to User");
  }
}

// `value` is the step for L and R but the new level itself for C. `limit` is the floor for L and
// the ceiling for R. A non-empty `log` also tells the test that flags and group must stay as they
// were.
struct SecurityCase {
  uint16_t level;
  char action;
  uint16_t value, limit;
  uint16_t after;
  const char* result;
  std::vector<std::string> log;
};

TEST(ApplyUserActions, SecurityLevelWithLimitsAndAlreadyLines) {
  const std::vector<std::string> below = {"! Users Security level already equal-to or below the",
                                          "! Minimum level specified for this message."};
  const std::vector<std::string> above = {"! Users Security level already equal-to or above the",
                                          "! Maximum level specified for this message."};
  const std::vector<std::string> equal = {"! Users Security level already equal-to the",
                                          "! Level specified for this message."};
  // L from 10 by 20 stops at the floor 5, but a level of 3, already under it, is not raised. R
  // from 65000 by 1000 would be 66000, which does not fit 16 bits, and must end at 65535 instead
  // of wrapping to 464. X and an unknown letter leave the level alone, with different result
  // texts.
  const std::vector<SecurityCase> cases = {
      {10, 'L', 20, 5, 5, "Decreased", {}},
      {30, 'L', 10, 5, 20, "Decreased", {}},
      {5, 'L', 20, 5, 5, "Not altered", below},
      {3, 'L', 20, 5, 3, "Not altered", below},
      {65000, 'R', 1000, 65535, 65535, "Increased", {}},
      {100, 'R', 10, 200, 110, "Increased", {}},
      {200, 'R', 10, 200, 200, "Not altered", above},
      {20, 'C', 50, 0, 50, "Altered", {}},
      {50, 'C', 50, 0, 50, "Not altered", equal},
      {20, 'X', 50, 0, 20, "Not Setup", {}},
      {20, 'Q', 50, 0, 20, "Not altered", {}},
  };
  for (const SecurityCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.action) + " from " + std::to_string(c.level));
    PostingBbs bbs;
    // Record 1 is the caller's. Group 3 differs from the 7 asked for below, so a group change, or
    // its absence, shows in the file.
    bbs.users()[1].security = c.level;
    bbs.users()[1].group = 3;
    bbs.WriteUsers();
    // Taken after WriteUsers, so that the comparison sees only what ApplyUserActions changed.
    const std::vector<uint8_t> before = test::ReadFileBytes(bbs.UsersFile());
    OwnedRecord<StateRecord> state = bbs.State();

    // Flag A1 on and group 7 as well: an "already" level stops them.
    const ActionResults results = ApplyUserActions(
        c.action, c.value, c.limit, 7, "X" + std::string(31, '-'), "1", bbs.Screen(), state.view());

    const std::vector<uint8_t> after = test::ReadFileBytes(bbs.UsersFile());
    ExpectOnlyActionFieldsDiffer(before, after, 1);
    EXPECT_EQ(U16(after, kRecord + kSecurityAt), c.after);
    EXPECT_EQ(results.security, c.result);
    EXPECT_EQ(bbs.Log(), c.log);
    // Only the "already" cases write log lines. X and Q also leave the level as it was, yet flags
    // and group are still carried out for them.
    const bool stopped = !c.log.empty();
    EXPECT_EQ(after[kRecord + kFlagsAt], stopped ? 0 : 1);
    EXPECT_EQ(U16(after, kRecord + kGroupAt), stopped ? 3 : 7);
    EXPECT_EQ(results.group, stopped ? "" : "Altered");
    // The state records a level only when it really changed; otherwise the field keeps its 0.
    EXPECT_EQ(bbs.State()->lastSetSecurity(), c.after != c.level ? c.after : 0);
  }
}

TEST(ApplyUserActions, FlagActionsPerCharacter) {
  PostingBbs bbs;
  // 0x05 is A1 and A3 on. Toggling A1 and A2 while A3 stays on and A4 off gives 0x06. 0xFF without
  // B1 is 0xFE, C8 alone is 0x80, and D8 cleared leaves 0x00.
  bbs.users()[1].flags = {0x05, 0xFF, 0x00, 0x80};
  bbs.WriteUsers();
  const std::vector<uint8_t> before = test::ReadFileBytes(bbs.UsersFile());
  // A: toggle A1 and A2, A3 on, A4 off; B: B1 off; C: C8 on; D: a blank on D8 clears it.
  const std::string actions =
      "TTXO----"
      "O-------"
      "-------X"
      "------- ";
  OwnedRecord<StateRecord> state = bbs.State();
  ActionResults results =
      ApplyUserActions('X', 0, 0, kAllOrNoChange, actions, "1", bbs.Screen(), state.view());
  std::vector<uint8_t> after = test::ReadFileBytes(bbs.UsersFile());
  ExpectOnlyActionFieldsDiffer(before, after, 1);
  EXPECT_EQ(after[kRecord + kFlagsAt + 0], 0x06);
  EXPECT_EQ(after[kRecord + kFlagsAt + 1], 0xFE);
  EXPECT_EQ(after[kRecord + kFlagsAt + 2], 0x80);
  EXPECT_EQ(after[kRecord + kFlagsAt + 3], 0x00);
  EXPECT_EQ(results.security, "Not Setup");
  // An empty group result means that no group action was asked for, unlike "Not altered", where
  // the user was in the group already.
  EXPECT_EQ(results.group, "");

  // Posted again, the toggles flip back.
  results = ApplyUserActions('X', 0, 0, kAllOrNoChange, actions, "1", bbs.Screen(), state.view());
  after = test::ReadFileBytes(bbs.UsersFile());
  // From 0x06 the same toggles turn A1 on and A2 off, back to 0x05. X, O and blank give the same
  // result however often they are applied.
  EXPECT_EQ(after[kRecord + kFlagsAt + 0], 0x05);
  EXPECT_TRUE(bbs.Log().empty());
}

TEST(ApplyUserActions, GroupChangeNoChangeAndAlready) {
  PostingBbs bbs;
  bbs.users()[1].group = 3;
  bbs.WriteUsers();
  const std::vector<uint8_t> unchanged = test::ReadFileBytes(bbs.UsersFile());
  OwnedRecord<StateRecord> state = bbs.State();
  const std::string keep(32, '-');

  ActionResults r =
      ApplyUserActions('X', 0, 0, kAllOrNoChange, keep, "1", bbs.Screen(), state.view());
  EXPECT_EQ(r.group, "");
  EXPECT_EQ(test::ReadFileBytes(bbs.UsersFile()), unchanged);

  // Asking for the group the user already has must log two lines and leave every byte of the file
  // as it was.
  r = ApplyUserActions('X', 0, 0, 3, keep, "1", bbs.Screen(), state.view());
  EXPECT_EQ(r.group, "Not altered");
  EXPECT_EQ(test::ReadFileBytes(bbs.UsersFile()), unchanged);
  EXPECT_EQ(bbs.Log(), (std::vector<std::string>{"! Users 'Group' already equal-to the",
                                                 "! Group specified for this message."}));

  r = ApplyUserActions('X', 0, 0, 9, keep, "1", bbs.Screen(), state.view());
  EXPECT_EQ(r.group, "Altered");
  const std::vector<uint8_t> after = test::ReadFileBytes(bbs.UsersFile());
  // Comparing with the first snapshot still works, because neither of the earlier calls changed
  // the file.
  ExpectOnlyActionFieldsDiffer(unchanged, after, 1);
  EXPECT_EQ(U16(after, kRecord + kGroupAt), 9);
}

TEST(ApplyUserActions, RecordNumberMinusOneIsRecordZero) {
  PostingBbs bbs;
  const std::vector<uint8_t> before = test::ReadFileBytes(bbs.UsersFile());
  OwnedRecord<StateRecord> state = bbs.State();
  state->setUserRecordNo(-1);
  (void)ApplyUserActions('C', 77, 0, kAllOrNoChange, std::string(32, '-'), "1", bbs.Screen(),
                         state.view());
  const std::vector<uint8_t> after = test::ReadFileBytes(bbs.UsersFile());
  ExpectOnlyActionFieldsDiffer(before, after, 0);
  // No kRecord is added, because record 0 starts at the beginning of the file.
  EXPECT_EQ(U16(after, kSecurityAt), 77);
}

TEST(ApplyUserActions, RecordBeyondTheFileChangesNothing) {
  PostingBbs bbs;
  const std::vector<uint8_t> before = test::ReadFileBytes(bbs.UsersFile());
  OwnedRecord<StateRecord> state = bbs.State();
  // No record 5 exists in the file. Unlike a missing file, this does not end the run: the failure
  // is logged, and level, flags and group are all left alone.
  state->setUserRecordNo(5);
  const ActionResults r =
      ApplyUserActions('C', 77, 0, 9, "X" + std::string(31, '-'), "1", bbs.Screen(), state.view());
  EXPECT_EQ(test::ReadFileBytes(bbs.UsersFile()), before);
  EXPECT_EQ(r.security, "Not Setup");
  EXPECT_EQ(bbs.Log(), (std::vector<std::string>{
                           "! Unable to read record #5 of C:\\MSGBASE\\USERS.BBS (no such record)",
                           "! No action carried out for this message."}));
}

TEST(ApplyUserActions, MissingUsersFileEndsTheRunWithCodeZero) {
  PostingBbs bbs;
  std::filesystem::remove(bbs.UsersFile());
  OwnedRecord<StateRecord> state = bbs.State();
  try {
    (void)ApplyUserActions('C', 77, 0, 9, std::string(32, '-'), "1", bbs.Screen(), state.view());
    // FAIL records the failure and returns from the test; it is reached only if the call above did
    // not throw.
    FAIL() << "no FatalExit";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.exitCode(), 0);
  }
}

// Actions that cannot change any record leave USERS.BBS unopened: a message without actions
// goes out even when the file has gone since the user was read from it.
TEST(ApplyUserActions, NoActionsLeaveTheUsersFileUnopened) {
  const std::vector<std::pair<char, std::string>> cases = {{'X', "Not Setup"},
                                                           {'Q', "Not altered"}};
  for (const auto& [action, security] : cases) {
    SCOPED_TRACE(std::string(1, action));
    PostingBbs bbs;
    // With the file gone, opening it would end the run with FatalExit, so returning normally shows
    // that it was not touched. Level, flags and group must all ask for nothing for this to hold.
    std::filesystem::remove(bbs.UsersFile());
    OwnedRecord<StateRecord> state = bbs.State();
    const ActionResults r = ApplyUserActions(action, 20, 5, kAllOrNoChange, std::string(32, '-'),
                                             "1", bbs.Screen(), state.view());
    EXPECT_EQ(r.security, security);
    EXPECT_EQ(r.group, "");
    EXPECT_FALSE(r.recordFailed);
    EXPECT_TRUE(bbs.Log().empty());
  }
}

TEST(LogActionResults, GroupLineThenSecurityLine) {
  PostingBbs bbs;
  // "Not Setup" and an empty group text write no line at all, while "Not altered" is logged for
  // both.
  LogActionResults({"Not Setup", ""}, "1");
  EXPECT_TRUE(bbs.Log().empty());
  LogActionResults({"Increased", "Altered"}, "1");
  LogActionResults({"Not altered", "Not altered"}, "1");
  EXPECT_EQ(bbs.Log(), (std::vector<std::string>{
                           "! Users 'Group' Altered", "! Users Security level Increased",
                           "! Users 'Group' Not altered", "! Users Security level Not altered"}));
}

}  // namespace
}  // namespace kivo
