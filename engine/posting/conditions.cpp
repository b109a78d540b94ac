/*
 * Tests a user against the conditions of a message slot and carries out the slot's actions on the
 * user's record in USERS.BBS. Flag settings travel as strings of 32 characters, which the slot
 * functions build and the matching and changing code reads by position. CheckFlags must run before
 * CheckConditions, which takes the flag result from the state record. ApplyUserActions answers
 * with result words, and LogActionResults turns those into log lines.
 */
#include "engine/posting/conditions.h"

#include <algorithm>
#include <array>

#include "common/dates.h"
#include "engine/engine_log.h"
#include "engine/fatal_error.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "engine/users_bbs.h"
#include "platform/dos_error.h"
#include "platform/error_words.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

// The order of the sets fixes the positions in the flag strings: set index times 8 plus the bit.
// Position 10 is set 1, bit 2, which is flag B3; the last, 31, is D8.
constexpr std::array<char, 4> kFlagSets = {'A', 'B', 'C', 'D'};
constexpr std::string_view kNoActionText = "No action carried out for this message.";
constexpr size_t kFlagCount = 32;

void Warn(std::string_view text, std::string_view nodeText) {
  LogLine(LogType::kWarning, text, nodeText);
}

std::string_view Piece(std::string_view text, size_t start, size_t length) {
  // substr throws for a start behind the end of the text, so a birth date that is too short gives
  // an empty piece instead.
  if (start >= text.size()) return {};
  return text.substr(start, length);
}

bool Unknown(std::string_view piece) { return piece.empty() || piece == "  "; }

// Whether a message's actions leave every user record as it is, whatever it holds: no change
// of the security level ("L", "R" and "C" change it, or stop with the "already" lines, by
// what the record holds), every flag kept and the group not set.
bool ChangesNothing(char action, uint16_t groupAction, std::string_view actionFlags) {
  if (action == 'L' || action == 'R' || action == 'C') return false;
  if (groupAction != kAllOrNoChange) return false;
  // Positions the string does not reach count as kept, just as ApplyUserActions treats them.
  const size_t shown = std::min(actionFlags.size(), kFlagCount);
  return actionFlags.substr(0, shown).find_first_not_of('-') == std::string_view::npos;
}

}  // namespace

std::string_view ConditionFailureText(int code) {
  switch (code) {
    case kFailSecurity:
      return "User outside SECURITY LEVEL range specified for message";
    case kFailFlags:
      return "User outside FLAG settings specified for message";
    case kFailLanguage:
      return "User has wrong LANGUAGE for message";
    case kFailSex:
      return "User wrong SEX for message";
    case kFailGroup:
      return "User outside GROUP specified for message";
    case kFailAge:
      return "User outside AGE range specified for message";
    default:
      return {};
  }
}

std::string CondFlagsString(const ConstMessageConfig& slot) {
  std::string flags;
  flags.reserve(kFlagCount);
  for (char set : kFlagSets) {
    for (int flag = 1; flag <= 8; ++flag) flags += slot.condFlags(set, flag);
  }
  return flags;
}

std::string ActionFlagsString(const ConstMessageConfig& slot) {
  std::string flags;
  flags.reserve(kFlagCount);
  for (char set : kFlagSets) {
    for (int flag = 1; flag <= 8; ++flag) flags += slot.actionFlags(set, flag);
  }
  return flags;
}

// 0 means that the message does not ask for a sex; SexConditionHolds then accepts every user.
int SexCode(char sexCond) {
  if (sexCond == 'M') return 1;
  if (sexCond == 'F') return 2;
  return 0;
}

bool SexConditionHolds(int sexCode, const StateRecord& state) {
  return sexCode == 0 || sexCode == state.userSex();
}

// Answers -1 when month, day or year is missing or blank. The age is the difference of the years,
// less one while the birthday is still to come this year: "05-20-80" on 19 May 2024 gives 124 - 80
// = 44, then 43; a day later it is 44.
int UserAge(std::string_view birthDate, const LocalDateTime& today) {
  const std::string_view month = Piece(birthDate, 0, 2);
  const std::string_view day = Piece(birthDate, 3, 2);
  const std::string_view year = Piece(birthDate, 6, 2);
  if (Unknown(month) || Unknown(day) || Unknown(year)) return -1;
  const int birthMonth = DateFieldNumber(birthDate, 0, 2);
  const int birthDay = DateFieldNumber(birthDate, 3, 2);
  int age = (today.year - 1900) - DateFieldNumber(birthDate, 6, 2);
  if (birthMonth > today.month || (birthMonth == today.month && birthDay > today.day)) --age;
  return age;
}

// 'X' asks for a flag that is on and 'O' for one that is off; '-', a blank or a missing position
// asks nothing. Any other character makes the match fail. An empty string therefore matches every
// user.
bool FlagsMatch(std::string_view condFlags, const StateRecord& state) {
  for (size_t i = 0; i < kFlagCount; ++i) {
    const char c = i < condFlags.size() ? condFlags[i] : '-';
    if (c == '-' || c == ' ') continue;
    const bool on = (state.userFlags(static_cast<int>(i / 8)) >> (i % 8) & 1) != 0;
    if (!((c == 'X' && on) || (c == 'O' && !on))) return false;
  }
  return true;
}

// Between the two writes the state file says that the flags do not match, so a run cut short there
// leaves no match from an earlier message behind.
void CheckFlags(std::string_view condFlags, StateRecord& state) {
  state.setFlagsMatch(false);
  WriteStateFile(state);
  state.setFlagsMatch(FlagsMatch(condFlags, state));
  WriteStateFile(state);
}

bool SysopConditionsHold(const ConstMessageConfig& slot, int sexCode, const StateRecord& state) {
  // The age of -1 switches the age test off, so a sysop report is never refused for the user's
  // age.
  return CheckConditions(slot, sexCode, -1, state) == kConditionsHold;
}

// The first test that fails gives the reason, so a user with both wrong flags and the wrong sex is
// logged for the flags. The bounds of level and age are inclusive. The flag test reads what the
// last CheckFlags stored, which must have been for the same slot.
int CheckConditions(const ConstMessageConfig& slot, int sexCode, int age,
                    const StateRecord& state) {
  const uint16_t security = state.userSecurity();
  if (security < slot.minSecLevel() || security > slot.maxSecLevel()) return kFailSecurity;
  if (!state.flagsMatch()) return kFailFlags;
  if (slot.languageCond() != kAllOrNoChange && slot.languageCond() != state.userLanguage()) {
    return kFailLanguage;
  }
  if (!SexConditionHolds(sexCode, state)) return kFailSex;
  if (slot.groupCond() != kAllOrNoChange && slot.groupCond() != state.userGroup()) {
    return kFailGroup;
  }
  // Only -1 means an unknown birth date; any other age is held against the limits.
  if (age != -1 && (age < slot.minAge() || age > slot.maxAge())) return kFailAge;
  return kConditionsHold;
}

// Reads the user's record, works out level, flags and group in memory, and writes only when
// something has changed. When the actions cannot change any record, it returns before USERS.BBS is
// opened. A level already at its bound drops the flag and group changes as well.
ActionResults ApplyUserActions(char action, uint16_t value, uint16_t limit, uint16_t groupAction,
                               std::string_view actionFlags, std::string_view nodeText,
                               EngineScreen& screen, StateRecord& state) {
  ActionResults results;
  WriteStateFile(state);
  if (ChangesNothing(action, groupAction, actionFlags)) {
    if (action != 'X') results.security = "Not altered";
    return results;
  }

  const std::string path = UsersBbsPath(state.msgBasePath());
  const int64_t recordNo = state.userRecordNo() == -1 ? 0 : UserRecordNoOf(state);
  OwnedUserRecord record;
  {
    // The file is closed again before RewriteUserRecord works on the same path. An error in
    // opening skips the read and is handled by the one test behind the close.
    UsersFile users;
    ResultCode rc = users.Open(path);
    if (IsNotFoundError(rc.code())) {
      FatalError(screen, 8,
                 {.path = path, .reason = ErrorWords(rc.code()), .logNode = std::string(nodeText)});
    }
    if (rc.ok()) rc = users.Read(recordNo, record.view());
    (void)users.Close();
    if (!rc.ok()) {
      LogUserRecordFailure("read", recordNo, path, rc, kNoActionText, nodeText);
      results.recordFailed = true;
      return results;
    }
  }
  const auto asRead = record.bytes();

  // Security level. A level already at its bound stops every action of this message.
  const int32_t level = record->security();
  // Held in 32 bits so that the sums below can leave the 16-bit range before they are held to the
  // limit: level 10 less 20 is -10, and with a limit of 5 the new level is 5.
  int32_t newLevel = level;
  bool stop = false;
  switch (action) {
    case 'L':
      if (level <= limit) {
        Warn("Users Security level already equal-to or below the", nodeText);
        Warn("Minimum level specified for this message.", nodeText);
        stop = true;
      } else {
        newLevel = level - value < limit ? limit : level - value;
        results.security = "Decreased";
      }
      break;
    // Works upwards in the same way: level 90 plus 20 with a limit of 100 gives 100.
    case 'R':
      if (level >= limit) {
        Warn("Users Security level already equal-to or above the", nodeText);
        Warn("Maximum level specified for this message.", nodeText);
        stop = true;
      } else {
        newLevel = level + value > limit ? limit : level + value;
        results.security = "Increased";
      }
      break;
    case 'C':
      if (level == value) {
        Warn("Users Security level already equal-to the", nodeText);
        Warn("Level specified for this message.", nodeText);
        stop = true;
      } else {
        newLevel = value;
        results.security = "Altered";
      }
      break;
    case 'X':
      break;
    default:
      results.security = "Not altered";
      break;
  }
  if (stop) results.security = "Not altered";
  record->setSecurity(static_cast<uint16_t>(newLevel));

  if (!stop) {
    for (int set = 0; set < 4; ++set) {
      uint8_t flags = record->flags(set);
      for (int bit = 0; bit < 8; ++bit) {
        const size_t at = static_cast<size_t>(set * 8 + bit);
        const char c = at < actionFlags.size() ? actionFlags[at] : '-';
        const auto mask = static_cast<uint8_t>(1u << bit);
        // '-' keeps the flag, 'T' turns it over, 'X' sets it, and any other character clears it.
        if (c == '-') continue;
        if (c == 'T') {
          flags ^= mask;
        } else if (c == 'X') {
          flags |= mask;
        } else {
          flags &= static_cast<uint8_t>(~mask);
        }
      }
      record->setFlags(set, flags);
    }

    if (groupAction != kAllOrNoChange) {
      if (record->group() == groupAction) {
        Warn("Users 'Group' already equal-to the", nodeText);
        Warn("Group specified for this message.", nodeText);
        results.group = "Not altered";
      } else {
        record->setGroup(groupAction);
        results.group = "Altered";
      }
    }
  }

  ResultCode written = ResultCode::Success();
  if (record.bytes() != asRead) {
    const UserRecord& changed = record.view();
    // Only level, flags and group are put into the record handed over, so its other fields stay as
    // they are there.
    written = RewriteUserRecord(path, recordNo, [&](UserRecord& current) {
      current.setSecurity(changed.security());
      for (int set = 0; set < 4; ++set) current.setFlags(set, changed.flags(set));
      current.setGroup(changed.group());
    });
  }
  if (!written.ok()) {
    LogUserRecordFailure("write", recordNo, path, written, kNoActionText, nodeText);
    results.recordFailed = true;
    // Nothing reached the file, so the words for a change are taken back before they are logged.
    // "Not Setup" stays, as no change of level was asked for.
    if (results.security != "Not Setup") results.security = "Not altered";
    if (!results.group.empty()) results.group = "Not altered";
    return results;
  }
  // Noted only after the write has succeeded, and only when the level is a new one.
  if (newLevel != level) {
    state.setLastSetSecurity(static_cast<uint16_t>(newLevel));
    WriteStateFile(state);
  }
  return results;
}

// Logs only the words listed here; an empty group or "Not Setup" gives no line.
void LogActionResults(const ActionResults& results, std::string_view nodeText) {
  if (results.group == "Altered" || results.group == "Not altered") {
    Warn("Users 'Group' " + results.group, nodeText);
  }
  const std::string& s = results.security;
  if (s == "Increased" || s == "Decreased" || s == "Altered" || s == "Not altered") {
    Warn("Users Security level " + s, nodeText);
  }
}

void LogConditionFailure(int code, std::string_view nodeText, std::string_view title,
                         EngineScreen& screen) {
  // A code without a text skips the reason, but the refusal itself is still logged and shown.
  if (std::string_view text = ConditionFailureText(code); !text.empty()) Warn(text, nodeText);
  const std::string refused = "NOT " + std::string(title) + " to User";
  Warn(refused, nodeText);
  screen.ShowResult(refused);
}

}  // namespace kivo
