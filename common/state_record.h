// KIVO.DAT: the engine's memory between runs and the hand-over between the engine core and the
// posting routines.
//
// StateRecord is a view over the file's one 2504-byte record, with a named accessor for every
// field at its fixed offset. The counters are addressed by word index (byte offset = 2 x index):
// the daily counters 890..917, the weekly counters 918..944 and 946; CounterIndex finds a
// counter by the metastring that prints it, and kWeeklyCounterSources says which daily counter
// the daily pass adds into each weekly one.
//
// The file is read and written whole, record 0, with a deny-none open and no lock, so that
// several nodes can use it at once; every transfer opens and closes the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/record_view.h"
#include "platform/result_code.h"

namespace kivo {

class StateRecord : public RecordView {
 public:
  static constexpr size_t kSize = 2504;
  static constexpr int kPasswordEntries = 9;
  static constexpr int kUploadEntries = 50;
  static constexpr int kScheduleEntries = 10;
  static constexpr size_t kPasswordLength = 15;
  static constexpr size_t kUploadNameLength = 12;

  using RecordView::RecordView;

  // Session status bytes: 'X' for nothing found, otherwise the letter of the event.
  char carrierDropState() const { return Char(0); }  // 'X', 'C' carrier lost, 'D' in a door
  void setCarrierDropState(char v) { SetChar(0, v); }
  char uploadState() const { return Char(1); }  // 'X' or 'U'
  void setUploadState(char v) { SetChar(1, v); }
  char newUserState() const { return Char(2); }  // 'X' or 'N'
  void setNewUserState(char v) { SetChar(2, v); }
  char watchdogState() const { return Char(3); }  // 'X' or 'W'
  void setWatchdogState(char v) { SetChar(3, v); }
  // Set to 'X' after the carrier-drop messages are handled; never read.
  char carrierHandledState() const { return Char(4); }
  void setCarrierHandledState(char v) { SetChar(4, v); }
  // Four bytes set to 'X' by a session reset; never read. `i` is 0..3.
  char sessionResetState(int i) const { return InRange(i, 0, 3) ? Char(5 + i) : '\0'; }
  void setSessionResetState(int i, char v) {
    if (InRange(i, 0, 3)) SetChar(5 + i, v);
  }
  // The activity letter of the event kind being handled ('S', 'U', 'B'), or 'X'.
  char activeCheckState() const { return Char(9); }
  void setActiveCheckState(char v) { SetChar(9, v); }

  std::string subsUserName() const { return Str(10, 35); }
  void setSubsUserName(std::string_view v) { SetStr(10, 35, v); }
  std::string birthdayUserName() const { return Str(46, 35); }
  void setBirthdayUserName(std::string_view v) { SetStr(46, 35, v); }
  std::string userName() const { return Str(82, 35); }
  void setUserName(std::string_view v) { SetStr(82, 35, v); }

  // The current user's values, copied from USERS.BBS.
  uint16_t userLanguage() const { return U16(118); }
  void setUserLanguage(uint16_t v) { SetU16(118, v); }
  // Flag set 0..3 (A..D); bit k-1 is flag k. Another set number answers 0 and stores nothing.
  uint8_t userFlags(int set) const { return InRange(set, 0, 3) ? U8(120 + set) : 0; }
  void setUserFlags(int set, uint8_t v) {
    if (InRange(set, 0, 3)) SetU8(120 + set, v);
  }
  uint8_t userSex() const { return U8(124); }  // 0 unknown, 1 male, 2 female
  void setUserSex(uint8_t v) { SetU8(124, v); }
  uint16_t userGroup() const { return U16(125); }
  void setUserGroup(uint16_t v) { SetU16(125, v); }
  uint16_t lastSetSecurity() const { return U16(127); }
  void setLastSetSecurity(uint16_t v) { SetU16(127, v); }
  uint16_t userSecurity() const { return U16(129); }
  void setUserSecurity(uint16_t v) { SetU16(129, v); }
  std::string userBirthDate() const { return Str(131, 8); }  // "MM-DD-YY"
  void setUserBirthDate(std::string_view v) { SetStr(131, 8, v); }
  int32_t userCalls() const { return I32(140); }
  void setUserCalls(int32_t v) { SetI32(140, v); }
  int32_t userUploads() const { return I32(144); }
  void setUserUploads(int32_t v) { SetI32(144, v); }
  int32_t userDownloads() const { return I32(148); }
  void setUserDownloads(int32_t v) { SetI32(148, v); }
  int32_t userUploadsK() const { return I32(152); }
  void setUserUploadsK(int32_t v) { SetI32(152, v); }
  int32_t userDownloadsK() const { return I32(156); }
  void setUserDownloadsK(int32_t v) { SetI32(156, v); }
  int16_t userRecordNo() const { return I16(160); }  // 0-based record of USERS.BBS
  void setUserRecordNo(int16_t v) { SetI16(160, v); }

  // The first 29 characters of the last handled "on-line at" log line.
  std::string lastSessionMark() const { return Str(162, 30); }
  void setLastSessionMark(std::string_view v) { SetStr(162, 30, v); }
  bool userExcluded() const { return Flag(193); }
  void setUserExcluded(bool v) { SetFlag(193, v); }
  std::string userDataPhone() const { return Str(194, 15); }
  void setUserDataPhone(std::string_view v) { SetStr(194, 15, v); }
  std::string userVoicePhone() const { return Str(210, 15); }
  void setUserVoicePhone(std::string_view v) { SetStr(210, 15, v); }
  std::string doorName() const { return Str(226, 35); }
  void setDoorName(std::string_view v) { SetStr(226, 35, v); }
  std::string userHandle() const { return Str(262, 35); }
  void setUserHandle(std::string_view v) { SetStr(262, 35, v); }
  std::string userAddress1() const { return Str(298, 50); }
  void setUserAddress1(std::string_view v) { SetStr(298, 50, v); }
  std::string userAddress2() const { return Str(349, 50); }
  void setUserAddress2(std::string_view v) { SetStr(349, 50, v); }
  std::string userAddress3() const { return Str(400, 50); }
  void setUserAddress3(std::string_view v) { SetStr(400, 50, v); }

  // Entries in uploadedFiles (0..50).
  uint16_t uploadCount() const { return U16(451); }
  void setUploadCount(uint16_t v) { SetU16(451, v); }
  // Failed password attempts of the session; may exceed the nine stored entries.
  uint16_t passwordCount() const { return U16(453); }
  void setPasswordCount(uint16_t v) { SetU16(453, v); }
  // Entry i, 1..9, at offset 439 + 16 i. Another index answers "" and stores nothing.
  std::string passwordTried(int i) const {
    return InRange(i, 1, kPasswordEntries) ? Str(439 + 16 * i, kPasswordLength) : std::string();
  }
  void setPasswordTried(int i, std::string_view v) {
    if (InRange(i, 1, kPasswordEntries)) SetStr(439 + 16 * i, kPasswordLength, v);
  }
  // Entry i, 1..50, at offset 586 + 13 i; names padded with blanks to 12. Another index
  // answers "" and stores nothing.
  std::string uploadedFile(int i) const {
    return InRange(i, 1, kUploadEntries) ? Str(586 + 13 * i, kUploadNameLength) : std::string();
  }
  void setUploadedFile(int i, std::string_view v) {
    if (InRange(i, 1, kUploadEntries)) SetStr(586 + 13 * i, kUploadNameLength, v);
  }

  // RemoteAccess's message base directory, also the directory of USERS.BBS.
  std::string msgBasePath() const { return Str(1249, 255); }
  void setMsgBasePath(std::string_view v) { SetStr(1249, 255, v); }
  std::string doorLogLine() const { return Str(1505, 255); }
  void setDoorLogLine(std::string_view v) { SetStr(1505, 255, v); }
  // The date of the last daily pass, "M/D/YYYY" without leading zeros.
  std::string lastRunDate() const { return Str(1761, 10); }
  void setLastRunDate(std::string_view v) { SetStr(1761, 10, v); }
  bool subsMsgPending() const { return Flag(1772); }
  void setSubsMsgPending(bool v) { SetFlag(1772, v); }
  bool scanActionsWanted() const { return Flag(1773); }
  void setScanActionsWanted(bool v) { SetFlag(1773, v); }
  bool flagsMatch() const { return Flag(1774); }
  void setFlagsMatch(bool v) { SetFlag(1774, v); }
  bool birthdayMsgPending() const { return Flag(1775); }
  void setBirthdayMsgPending(bool v) { SetFlag(1775, v); }
  uint16_t whoToCount() const { return U16(1776); }  // lines in SCAN.TMP plus 1
  void setWhoToCount(uint16_t v) { SetU16(1776, v); }
  uint16_t birthdayNameCount() const { return U16(1778); }  // lines in BDAY.TMP plus 1
  void setBirthdayNameCount(uint16_t v) { SetU16(1778, v); }

  // The counter of word index `index` (890..917, 918..944 or 946; see IsCounterIndex). Another
  // index answers 0 and stores nothing.
  uint16_t counter(int index) const { return IsCounterIndex(index) ? U16(2 * index) : 0; }
  void setCounter(int index, uint16_t v) {
    if (IsCounterIndex(index)) SetU16(2 * index, v);
  }
  static constexpr bool IsCounterIndex(int index) {
    return (index >= 890 && index <= 944) || index == 946;
  }

  uint16_t userMsgsPosted() const { return U16(1894); }
  void setUserMsgsPosted(uint16_t v) { SetU16(1894, v); }
  std::string fileAttachPath() const { return Str(1896, 255); }
  void setFileAttachPath(std::string_view v) { SetStr(1896, 255, v); }
  // The addressee of the sysop report being posted: the sysop or a co-sysop.
  std::string reportTo() const { return Str(2152, 255); }
  void setReportTo(std::string_view v) { SetStr(2152, 255, v); }

  // Message slot (1..10) being posted for each kind; 0 none.
  uint16_t eventMsgNo() const { return U16(2408); }
  void setEventMsgNo(uint16_t v) { SetU16(2408, v); }
  uint16_t monthlyMsgNo() const { return U16(2410); }
  void setMonthlyMsgNo(uint16_t v) { SetU16(2410, v); }
  uint16_t yearlyMsgNo() const { return U16(2412); }
  void setYearlyMsgNo(uint16_t v) { SetU16(2412, v); }
  uint16_t timesOnMsgNo() const { return U16(2414); }
  void setTimesOnMsgNo(uint16_t v) { SetU16(2414, v); }
  uint16_t nthCallMsgNo() const { return U16(2416); }
  void setNthCallMsgNo(uint16_t v) { SetU16(2416, v); }
  uint16_t regularMsgNo() const { return U16(2418); }
  void setRegularMsgNo(uint16_t v) { SetU16(2418, v); }
  uint16_t subsMsgNo() const { return U16(2420); }
  void setSubsMsgNo(uint16_t v) { SetU16(2420, v); }
  uint16_t keywordMsgNo() const { return U16(2422); }
  void setKeywordMsgNo(uint16_t v) { SetU16(2422, v); }

  // Day number of the last posting of regular slot i (1..10), at 2420 + 4 i; 0 never. Another
  // index answers 0 and stores nothing.
  int32_t regularLastPost(int i) const {
    return InRange(i, 1, kScheduleEntries) ? I32(2420 + 4 * i) : 0;
  }
  void setRegularLastPost(int i, int32_t v) {
    if (InRange(i, 1, kScheduleEntries)) SetI32(2420 + 4 * i, v);
  }
  // Day number of the last run of regular external program i (1..10), at 2460 + 4 i; 0 never.
  int32_t regularExtLastRun(int i) const {
    return InRange(i, 1, kScheduleEntries) ? I32(2460 + 4 * i) : 0;
  }
  void setRegularExtLastRun(int i, int32_t v) {
    if (InRange(i, 1, kScheduleEntries)) SetI32(2460 + 4 * i, v);
  }

 private:
  static constexpr bool InRange(int i, int low, int high) { return i >= low && i <= high; }
};

static_assert(StateRecord::kSize == 2504);
static_assert(2 * 946 + 2 <= StateRecord::kSize && 2460 + 4 * 10 + 4 == StateRecord::kSize);

// Word indexes of the counters.
inline constexpr int kFirstDailyCounter = 890;
inline constexpr int kLastDailyCounter = 917;
inline constexpr int kFirstWeeklyCounter = 918;
inline constexpr int kLastWeeklyCounter = 944;
inline constexpr int kTotalMsgsWeekCounter = 946;
inline constexpr int kUserMsgsCounter = 904;
inline constexpr int kSysMsgsCounter = 905;
inline constexpr int kTotalMsgsCounter = 906;
inline constexpr int kSysDailyWeekCounter = 928;

struct CounterName {
  std::string_view name;  // the metastring that prints the counter, without the percent signs
  int index;
};
// Every counter with its metastring: the 28 daily counters, then the 28 weekly ones.
extern const std::array<CounterName, 56> kCounterNames;

// The word index of the counter printed by metastring `name` (upper case, without the percent
// signs), or nothing when no counter has that name.
std::optional<int> CounterIndex(std::string_view name);
// The metastring of counter `index`, or "" for an index that is no counter.
std::string_view CounterMetastring(int index);

struct WeeklyCounterSource {
  int weekly;  // word index of the weekly counter
  int daily;   // word index of the daily counter the daily pass adds into it
};
// The daily counter each weekly counter gets, for all 28 weekly counters.
extern const std::array<WeeklyCounterSource, 28> kWeeklyCounterSources;

// The name of the state file in the current directory.
inline constexpr std::string_view kStateFileName = "KIVO.DAT";
// The session mark of a new file; it never equals a log line.
inline constexpr std::string_view kNewStateFileMark = " !! DO NOT DELETE THIS FILE !!";

// Reads record 0 of the state file (opened read/write, deny none) into `record`. Answers the
// DOS error when the file cannot be opened (2 when it does not exist), so that start-up can
// create it. Throws RuntimeError 100 when the file is shorter than one record, and
// RuntimeError with the DOS error when the read itself fails.
[[nodiscard]] ResultCode ReadStateRecord(StateRecord& record,
                                         std::string_view dosPath = kStateFileName);

// Writes `record` as record 0 of the existing state file. Throws RuntimeError with the DOS
// error when the file cannot be opened (2 when it does not exist), and RuntimeError 101 when
// the write fails.
void WriteStateRecord(const StateRecord& record, std::string_view dosPath = kStateFileName);

// The record of a new state file: all zero except the new-file session mark, today's date of
// CurrentClock() as the date of the last daily pass, RemoteAccess's file-attach and message
// base directories, and whoToCount and birthdayNameCount 1 (their value for an empty list).
OwnedRecord<StateRecord> NewStateRecord(std::string_view fileAttachPath,
                                        std::string_view msgBasePath);

// Creates the state file holding `record`, in one step: another node reading KIVO.DAT at that
// moment finds no file or the whole record, and a crash cannot leave a short file behind.
// Replaces any file of that name. Throws RuntimeError with the DOS error when the file cannot
// be created, and RuntimeError 101 when the write fails.
void CreateStateFile(const StateRecord& record, std::string_view dosPath = kStateFileName);

// Creates the state file holding NewStateRecord, as above, and answers that record.
OwnedRecord<StateRecord> CreateStateFile(std::string_view fileAttachPath,
                                         std::string_view msgBasePath,
                                         std::string_view dosPath = kStateFileName);

}  // namespace kivo
