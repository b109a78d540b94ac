// USERS.BBS, RemoteAccess's user file: fixed 1016-byte records, one per user, a user's record
// number being its 0-based position. A trailing piece shorter than a record is no user.
//
// UserRecord is a view over one record with accessors for the fields the engine uses; every
// other byte is carried untouched, so a record read, changed through the accessors and written
// back differs from the file only in the fields that were set.
//
// UsersFile holds the file open for one lookup, scan or rewrite (deny none, no lock:
// RemoteAccess and the other nodes use the file at the same time). A lookup or a scan opens it
// for reading only, so that a USERS.BBS the run's user may read but not write (DOS emulation and
// cron often run as other users than RemoteAccess) still finds the callers; only a rewrite opens
// it for writing. Reading is done in blocks of whole records; the answers are those of reading
// record by record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_view.h"
#include "common/state_record.h"
#include "engine/status_box.h"
#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

class UserRecord : public RecordView {
 public:
  static constexpr size_t kSize = 1016;
  static constexpr size_t kNameCapacity = 35;
  using RecordView::RecordView;

  std::string name() const { return Str(0, kNameCapacity); }
  void setName(std::string_view v) { SetStr(0, kNameCapacity, v); }
  // True when the stored name is exactly `name` (same length, same bytes, case-sensitive).
  bool NameEquals(std::string_view name) const;

  std::string address1() const { return Str(113, 50); }
  void setAddress1(std::string_view v) { SetStr(113, 50, v); }
  std::string address2() const { return Str(164, 50); }
  void setAddress2(std::string_view v) { SetStr(164, 50, v); }
  std::string address3() const { return Str(215, 50); }
  void setAddress3(std::string_view v) { SetStr(215, 50, v); }
  std::string handle() const { return Str(266, 35); }
  void setHandle(std::string_view v) { SetStr(266, 35, v); }
  std::string dataPhone() const { return Str(387, 15); }
  void setDataPhone(std::string_view v) { SetStr(387, 15, v); }
  std::string voicePhone() const { return Str(403, 15); }
  void setVoicePhone(std::string_view v) { SetStr(403, 15, v); }
  // Flag set 0..3 (A..D); bit k-1 is flag k. Another set number answers 0 and stores nothing.
  uint8_t flags(int set) const { return set >= 0 && set <= 3 ? U8(436 + set) : 0; }
  void setFlags(int set, uint8_t v) {
    if (set >= 0 && set <= 3) SetU8(436 + set, v);
  }
  uint16_t msgsPosted() const { return U16(448); }
  void setMsgsPosted(uint16_t v) { SetU16(448, v); }
  uint16_t security() const { return U16(450); }
  void setSecurity(uint16_t v) { SetU16(450, v); }
  int32_t calls() const { return I32(456); }
  void setCalls(int32_t v) { SetI32(456, v); }
  int32_t uploads() const { return I32(460); }
  void setUploads(int32_t v) { SetI32(460, v); }
  int32_t downloads() const { return I32(464); }
  void setDownloads(int32_t v) { SetI32(464, v); }
  int32_t uploadsK() const { return I32(468); }
  void setUploadsK(int32_t v) { SetI32(468, v); }
  int32_t downloadsK() const { return I32(472); }
  void setDownloadsK(int32_t v) { SetI32(472, v); }
  uint16_t group() const { return U16(485); }
  void setGroup(uint16_t v) { SetU16(485, v); }
  std::string birthDate() const { return Str(896, 8); }  // "MM-DD-YY"
  void setBirthDate(std::string_view v) { SetStr(896, 8, v); }
  // "MM-DD-YY"; "  -  -  " when the user has no subscription end.
  std::string subscriptionDate() const { return Str(905, 8); }
  void setSubscriptionDate(std::string_view v) { SetStr(905, 8, v); }
  uint8_t language() const { return U8(915); }
  void setLanguage(uint8_t v) { SetU8(915, v); }
  uint8_t sex() const { return U8(961); }  // 1 male, 2 female
  void setSex(uint8_t v) { SetU8(961, v); }
};

static_assert(UserRecord::kSize == 1016);

using OwnedUserRecord = OwnedRecord<UserRecord>;

// The highest record number the state record can carry. Its field is 16 bits wide; 65535 would
// be stored as the pattern of -1, which the user actions take as record 0, so the last number
// kept is 65534. Users beyond it cannot be named by the state record.
inline constexpr int32_t kMaxUserRecordNo = 65534;

// The path of USERS.BBS in RemoteAccess's message base directory: the directory without its
// trailing backslashes, then "\USERS.BBS", cut to 100 characters.
std::string UsersBbsPath(std::string_view msgBaseDirectory);

class UsersFile {
 public:
  // Records read at once: about 64 KB, so that a lookup near the end of a large user file costs
  // little more than copying the file.
  static constexpr size_t kBlockRecords = 64;
  // The records Find reads block by block before it searches the rest of a large file in
  // ranges: a caller near the start of the file is found without a thread.
  static constexpr int64_t kSearchHeadRecords = 1024;
  static_assert(kSearchHeadRecords % static_cast<int64_t>(kBlockRecords) == 0);

  UsersFile() = default;
  UsersFile(const UsersFile&) = delete;
  UsersFile& operator=(const UsersFile&) = delete;

  // Opens USERS.BBS, deny none, read only (kReadOnly) or for a rewrite (kReadWrite). Answers 0
  // or the DOS error of the open.
  [[nodiscard]] ResultCode Open(std::string_view dosPath, ShareMode mode = ShareMode::kReadOnly);
  bool isOpen() const { return file_.isOpen(); }
  // The number of whole records in the file; a trailing partial record is not counted.
  int64_t RecordCount() const;

  // Reads record `recordNo` into `record`. Answers 0; 100 when the file holds no whole record
  // of that number (the record is then unchanged); or the DOS error of a failed read.
  [[nodiscard]] ResultCode Read(int64_t recordNo, UserRecord& record);
  // Writes `record` over record `recordNo`, which must already exist (the file is never
  // extended, so a wrong record number cannot leave a gap or a partial record). Answers 0;
  // 100 when the record does not exist; or the DOS error of the failed write.
  [[nodiscard]] ResultCode Write(int64_t recordNo, const UserRecord& record);

  // Reads the records from `firstRecordNo` on, in file order, and hands each to `visit` with
  // its number until `visit` answers false or the whole records run out. Answers 0, or the DOS
  // error of a failed read.
  [[nodiscard]] ResultCode ForEach(int64_t firstRecordNo,
                                   const std::function<bool(int64_t, const UserRecord&)>& visit);

  // Finds the first record whose name equals `name` exactly. Answers 0 with `recordNo` set
  // (-1 when nobody has the name) and `record` holding the match, or the DOS error of a failed
  // read.
  //
  // The first kSearchHeadRecords records are read block by block as ForEach reads them. The
  // rest of a file large enough to be worth it, on a machine with more than one processor, is
  // searched by several threads at once (engine/users_ranged_search.h, which says how its reads
  // pass the fault hook); what they leave unread, and the record they find, are read block by
  // block here. The answer is the one of reading record by record.
  [[nodiscard]] ResultCode Find(std::string_view name, int64_t& recordNo, UserRecord& record);

  [[nodiscard]] ResultCode Close();

 private:
  // ForEach over the records [firstRecordNo, endRecordNo); `endOfFile` tells whether the whole
  // records ran out before `endRecordNo` (and before `visit` answered false).
  [[nodiscard]] ResultCode VisitRecords(
      int64_t firstRecordNo, int64_t endRecordNo,
      const std::function<bool(int64_t, const UserRecord&)>& visit, bool& endOfFile);

  SharedFile file_;
};

// Rewrites record `recordNo` of the users file `dosPath`, opened for writing: reads it, lets
// `edit` change it and writes it back, every byte that `edit` leaves alone exactly as it was
// read. Answers 0; the DOS error of the open; 100 when the record does not exist; or the DOS
// error of a failed read or write. Nothing is written when the read fails.
[[nodiscard]] ResultCode RewriteUserRecord(std::string_view dosPath, int64_t recordNo,
                                           const std::function<void(UserRecord&)>& edit);

// Opens USERS.BBS for a lookup or a scan, read only. A file that is not there (nor its
// directory, nor its drive) shows error screen 8 with the path and the reason and ends the run
// with exit code 0; one that is there but cannot be opened shows the same screen, naming the
// reason, and ends the run with the DOS error as exit code, like any other input/output failure
// on the system's own files (FatalError; both screens go to the log too).
void OpenUsersOrEnd(UsersFile& users, std::string_view dosPath, EngineScreen& screen,
                    std::string_view nodeText);

// The two warning lines of a user record that could not be read or written: "Unable to write
// record #3 of C:\RA\MSGBASE\USERS.BBS (access denied)" ("no such record" for code 100), then
// `consequence` ("No action carried out for this message.").
void LogUserRecordFailure(std::string_view verb, int64_t recordNo, std::string_view dosPath,
                          ResultCode rc, std::string_view consequence, std::string_view nodeText);

// Copies the user's values into the state record: addresses, handle, telephone numbers, flags,
// messages posted, security, calls, the four transfer counters, group, birth date, language
// (widened to 16 bits) and sex, and `recordNo` as userRecordNo. The name is not copied: the
// lookup has it already, and a scan sets it itself. Answers false when `recordNo` lies outside
// 0..kMaxUserRecordNo: the values are copied but the stored number (cut to that range) names
// another record, so the caller must not act on the user's record.
bool CopyUserToState(const UserRecord& user, int32_t recordNo, StateRecord& state);

// The user record number kept in the state record. The field is a 16-bit word; it is read
// unsigned, so that the users at record 32768 and above keep their own numbers.
int32_t UserRecordNoOf(const StateRecord& state);

}  // namespace kivo
