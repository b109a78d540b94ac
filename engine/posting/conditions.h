// Conditions and actions on the user record.
//
// A message slot names the users it is meant for (security level range, flags, language, sex,
// group, age) and what a user message does to its user's record in USERS.BBS (a security
// level change, flag changes, a group change). The user's values come from the posting
// routines' copy of the state record, into which the engine core copied the USERS.BBS record;
// the actions rewrite that record in USERS.BBS, every byte they do not change exactly as it
// was read. Every refusal and every action goes to the engine log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/message_config.h"
#include "common/state_record.h"
#include "engine/status_box.h"
#include "platform/clock.h"

namespace kivo {

// Failure codes of CheckConditions: the first condition that fails.
inline constexpr int kConditionsHold = 0;
inline constexpr int kFailSecurity = 1;
inline constexpr int kFailFlags = 2;
inline constexpr int kFailLanguage = 3;
inline constexpr int kFailSex = 4;
inline constexpr int kFailGroup = 5;
inline constexpr int kFailAge = 6;

// The log text of a failure code ("User outside SECURITY LEVEL range specified for message",
// ...); empty for any other number.
std::string_view ConditionFailureText(int code);

// The 32 flag characters of a slot, A1..A8, B1..B8, C1..C8, D1..D8.
std::string CondFlagsString(const ConstMessageConfig& slot);
std::string ActionFlagsString(const ConstMessageConfig& slot);

// The sex code of a condition: "M" 1, "F" 2, anything else ("B") 0, which every user meets.
int SexCode(char sexCond);
bool SexConditionHolds(int sexCode, const StateRecord& state);

// The age in whole years of a user born on `birthDate` ("MM-DD-YY", the year read as one of
// the 1900s) on the day `today`; -1 (unknown) when the month, the day or the year is empty or
// two blanks. A piece that is no number counts as 0.
int UserAge(std::string_view birthDate, const LocalDateTime& today);

// Whether the user's flags meet the 32 condition characters: "X" the flag must be on, "O" it
// must be off, "-" or a blank either; any other character never matches.
bool FlagsMatch(std::string_view condFlags, const StateRecord& state);
// FlagsMatch, kept as flagsMatch in the state record: flagsMatch is written false to KIVO.DAT
// first, then the answer is stored and written.
void CheckFlags(std::string_view condFlags, StateRecord& state);

// The conditions of a user message in their order: security range (code 1), the flags of
// the last CheckFlags (2), language (3), sex (4), group (5), age (6; an unknown age, -1,
// passes). Answers 0 or the code of the first that fails.
int CheckConditions(const ConstMessageConfig& slot, int sexCode, int age, const StateRecord& state);
// Conditions 1 to 5, those of a sysop report (the age is not tested).
bool SysopConditionsHold(const ConstMessageConfig& slot, int sexCode, const StateRecord& state);

// What the actions did, for the log: security "Not Setup", "Increased", "Decreased",
// "Altered" or "Not altered"; group empty, "Altered" or "Not altered".
struct ActionResults {
  std::string security = "Not Setup";
  std::string group;
  bool recordFailed = false;  // the user's record could not be read or written
};

// Carries out a user message's actions on record userRecordNo (-1 taken as 0) of USERS.BBS in
// msgBasePath:
// - security: "L" lower by `value` down to `limit`, "R" raise by `value` up to `limit`, "C"
//   change to `value`, "X" nothing; a level already at the limit (or at the value for "C")
//   logs two "already" lines and stops the actions of this message;
// - flags: per character of `actionFlags` "-" keep, "T" toggle, "X" on, "O" off, anything
//   else off;
// - group: `groupAction` unless it is 256 (no change); a group already equal logs two lines.
// A changed level is also kept as lastSetSecurity in the state record (written to KIVO.DAT).
// Actions that cannot change any record (no security change, "X" or another character; every
// flag "-"; group 256) leave USERS.BBS unopened and answer at once. Otherwise the record is read
// with USERS.BBS opened read only; only when the actions change it is the
// file opened for writing, the record read afresh and the changed fields (security, flags,
// group) written into it, so that whatever else another program wrote to the record meanwhile
// stays. A USERS.BBS that does not exist shows the fatal screen 8 (FatalExit(0) ends the run).
// When the record cannot be read or written (a file the run may read but not write) two log
// lines name the path and the reason, nothing is changed, and the results say "Not altered":
// the message itself is posted all the same.
ActionResults ApplyUserActions(char action, uint16_t value, uint16_t limit, uint16_t groupAction,
                               std::string_view actionFlags, std::string_view nodeText,
                               EngineScreen& screen, StateRecord& state);

// "Users 'Group' " + the group result (when there is one), then "Users Security level " +
// the security result (unless it is "Not Setup").
void LogActionResults(const ActionResults& results, std::string_view nodeText);

// The text of the failure code, then "NOT " + title + " to User", which is also shown as the
// status box's result.
void LogConditionFailure(int code, std::string_view nodeText, std::string_view title,
                         EngineScreen& screen);

}  // namespace kivo
