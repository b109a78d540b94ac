/*
 * Reads, searches and rewrites the fixed-size records of USERS.BBS, and copies a user's fields
 * into the state record. A record's number times its size is its place in the file. ForEach and
 * Find both run through VisitRecords, which reads in blocks; Find looks at the head of the file
 * first and may split the rest into ranges. Failures come back as result codes, except in
 * OpenUsersOrEnd, which ends the run.
 */
#include "engine/users_bbs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/engine_log.h"
#include "engine/fatal_error.h"
#include "engine/users_ranged_search.h"
#include "platform/dos_error.h"
#include "platform/error_words.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

constexpr int64_t kRecordBytes = static_cast<int64_t>(UserRecord::kSize);
// An end no file reaches, so the walk stops at the end of the file or when the visitor says so.
constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();

constexpr size_t kUsersPathLimit = 100;

}  // namespace

// Byte 0 is the length and the text follows it. The length is held to kNameCapacity, so a damaged
// length byte cannot carry the comparison past the name field. Bytes are compared as they are, so
// upper and lower case differ.
bool UserRecord::NameEquals(std::string_view name) const {
  const size_t length = std::min<size_t>(data()[0], kNameCapacity);
  return name.size() == length && std::memcmp(data() + 1, name.data(), length) == 0;
}

// Trailing backslashes go first, so "C:\RA" and "C:\RA\" both give "C:\RA\USERS.BBS".
std::string UsersBbsPath(std::string_view msgBaseDirectory) {
  std::string path(msgBaseDirectory);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  path += "\\USERS.BBS";
  if (path.size() > kUsersPathLimit) path.resize(kUsersPathLimit);
  return path;
}

ResultCode UsersFile::Open(std::string_view dosPath, ShareMode mode) {
  return SharedFile::Open(dosPath, mode, file_);
}

// The division drops a partial record at the end, and a size that cannot be had counts as no
// records.
int64_t UsersFile::RecordCount() const {
  const int64_t size = file_.Size();
  return size < 0 ? 0 : size / static_cast<int64_t>(UserRecord::kSize);
}

// Reads into a buffer of its own and copies at the end, so the caller's record is unchanged after
// an error or a short read.
ResultCode UsersFile::Read(int64_t recordNo, UserRecord& record) {
  if (recordNo < 0) return runtime::kReadPastEnd;
  OwnedUserRecord bytes;
  if (ResultCode rc = file_.Seek(static_cast<uint64_t>(recordNo) * UserRecord::kSize); !rc.ok()) {
    return rc;
  }
  size_t got = 0;
  if (ResultCode rc = file_.Read(bytes->data(), UserRecord::kSize, got); !rc.ok()) return rc;
  if (got != UserRecord::kSize) return runtime::kReadPastEnd;
  std::memcpy(record.data(), bytes->data(), UserRecord::kSize);
  return ResultCode::Success();
}

// Overwrites existing records only. The bound keeps a wrong number from lengthening the file, and
// also refuses the write when the size cannot be had.
ResultCode UsersFile::Write(int64_t recordNo, const UserRecord& record) {
  if (recordNo < 0 || recordNo >= RecordCount()) return runtime::kReadPastEnd;
  if (ResultCode rc = file_.Seek(static_cast<uint64_t>(recordNo) * UserRecord::kSize); !rc.ok()) {
    return rc;
  }
  return file_.Write(record.data(), UserRecord::kSize);
}

ResultCode UsersFile::ForEach(int64_t firstRecordNo,
                              const std::function<bool(int64_t, const UserRecord&)>& visit) {
  bool endOfFile = false;
  return VisitRecords(firstRecordNo, kToTheEnd, visit, endOfFile);
}

// Visits records from firstRecordNo up to, but not including, endRecordNo. endOfFile becomes true
// only when a read comes up short; it stays false when the visitor stops the walk or the range is
// used up, which is how Find knows whether to go on.
ResultCode UsersFile::VisitRecords(int64_t firstRecordNo, int64_t endRecordNo,
                                   const std::function<bool(int64_t, const UserRecord&)>& visit,
                                   bool& endOfFile) {
  endOfFile = false;
  if (firstRecordNo < 0) firstRecordNo = 0;
  std::vector<uint8_t> block(kBlockRecords * UserRecord::kSize);
  int64_t recordNo = firstRecordNo;
  if (ResultCode rc = file_.Seek(static_cast<uint64_t>(recordNo) * UserRecord::kSize); !rc.ok()) {
    return rc;
  }
  while (recordNo < endRecordNo) {
    const int64_t records =
        std::min<int64_t>(static_cast<int64_t>(kBlockRecords), endRecordNo - recordNo);
    const size_t wanted = static_cast<size_t>(records) * UserRecord::kSize;
    size_t got = 0;
    if (ResultCode rc = file_.Read(block.data(), wanted, got); !rc.ok()) return rc;
    const size_t whole = got / UserRecord::kSize;
    for (size_t i = 0; i < whole; ++i, ++recordNo) {
      // Built over the block's own bytes, so a visitor that wants to keep the record must copy it
      // before returning.
      const UserRecord record(block.data() + i * UserRecord::kSize, UserRecord::kSize);
      if (!visit(recordNo, record)) return ResultCode::Success();
    }
    // A short block is the end of the file; bytes of a partial record there are no user.
    if (got < wanted) {
      endOfFile = true;
      break;
    }
  }
  return ResultCode::Success();
}

// Success with recordNo at -1 means that the name is not there; callers must check both. The first
// matching record is taken, and record is filled only on a match.
ResultCode UsersFile::Find(std::string_view name, int64_t& recordNo, UserRecord& record) {
  recordNo = -1;
  const auto match = [&](int64_t n, const UserRecord& candidate) {
    if (!candidate.NameEquals(name)) return true;
    recordNo = n;
    std::memcpy(record.data(), candidate.data(), UserRecord::kSize);
    return false;
  };
  bool endOfFile = false;
  // An error, a match or the end of the file within the head settles the search without any ranged
  // read.
  if (ResultCode rc = VisitRecords(0, kSearchHeadRecords, match, endOfFile);
      !rc.ok() || recordNo >= 0 || endOfFile) {
    return rc;
  }
  const int64_t size = file_.Size();
  const int ranges = RangesWorthFor(size - kSearchHeadRecords * kRecordBytes);
  // With fewer than two ranges there is nothing to split, so the walk simply goes on from where
  // the head ended.
  if (ranges < 2) return VisitRecords(kSearchHeadRecords, kToTheEnd, match, endOfFile);

  const ReadRecordsOn readOn = [&](int64_t first, int64_t end, int64_t& foundAt, bool& atEnd) {
    const ResultCode rc = VisitRecords(first, end, match, atEnd);
    // Still -1 when this stretch held no match, since only the visitor sets recordNo.
    foundAt = recordNo;
    return rc;
  };
  int64_t foundAt = -1;
  const ResultCode rc = SearchInRanges(file_.hostPath(), size, kSearchHeadRecords, name, ranges,
                                       kBlockRecords, readOn, foundAt);
  // When both numbers agree, the match came through readOn and the record is already copied.
  if (!rc.ok() || foundAt < 0 || recordNo == foundAt) return rc;
  // A ranged read found it: the record is read, and taken, the ordinary way (from there on,
  // should it no longer hold the name).
  return VisitRecords(foundAt, kToTheEnd, match, endOfFile);
}

// Closing a file that is not open counts as success, so callers may close more than once.
ResultCode UsersFile::Close() {
  if (!file_.isOpen()) return ResultCode::Success();
  return file_.Close();
}

// Opens, reads, edits and writes within one call. edit runs only after a full read, and an earlier
// error is returned in preference to one from closing.
ResultCode RewriteUserRecord(std::string_view dosPath, int64_t recordNo,
                             const std::function<void(UserRecord&)>& edit) {
  UsersFile users;
  if (ResultCode rc = users.Open(dosPath, ShareMode::kReadWrite); !rc.ok()) return rc;
  OwnedUserRecord record;
  ResultCode rc = users.Read(recordNo, record.view());
  if (rc.ok()) {
    edit(record.view());
    rc = users.Write(recordNo, record.view());
  }
  ResultCode closed = users.Close();
  return rc.ok() ? closed : rc;
}

// Leaves the user's name to the caller. A number out of range is clamped before it is stored, and
// the result is then false.
bool CopyUserToState(const UserRecord& user, int32_t recordNo, StateRecord& state) {
  state.setUserAddress1(user.address1());
  state.setUserAddress2(user.address2());
  state.setUserAddress3(user.address3());
  state.setUserHandle(user.handle());
  state.setUserDataPhone(user.dataPhone());
  state.setUserVoicePhone(user.voicePhone());
  for (int set = 0; set < 4; ++set) state.setUserFlags(set, user.flags(set));
  state.setUserMsgsPosted(user.msgsPosted());
  state.setUserSecurity(user.security());
  state.setUserCalls(user.calls());
  state.setUserUploads(user.uploads());
  state.setUserDownloads(user.downloads());
  state.setUserUploadsK(user.uploadsK());
  state.setUserDownloadsK(user.downloadsK());
  state.setUserGroup(user.group());
  state.setUserBirthDate(user.birthDate());
  state.setUserLanguage(user.language());
  state.setUserSex(user.sex());
  // The number is kept as its 16-bit pattern in the signed field.
  const auto stored = static_cast<uint16_t>(std::clamp(recordNo, 0, kMaxUserRecordNo));
  state.setUserRecordNo(static_cast<int16_t>(stored));
  return recordNo >= 0 && recordNo <= kMaxUserRecordNo;
}

void OpenUsersOrEnd(UsersFile& users, std::string_view dosPath, EngineScreen& screen,
                    std::string_view nodeText) {
  const ResultCode rc = users.Open(dosPath);
  if (rc.ok()) return;
  FatalReport report{.path = std::string(dosPath),
                     .reason = ErrorWords(rc.code()),
                     .logNode = std::string(nodeText)};
  // A missing file keeps the report's default exit code; other errors set one derived from their
  // code.
  if (!IsNotFoundError(rc.code())) report.exitCode = RuntimeExitCode(rc.code());
  FatalError(screen, 8, report);
}

// Writes two warnings, the failure with its reason and then what follows from it. A number past
// the end is worded here, as it is not an error of the system.
void LogUserRecordFailure(std::string_view verb, int64_t recordNo, std::string_view dosPath,
                          ResultCode rc, std::string_view consequence, std::string_view nodeText) {
  std::string text = "Unable to " + std::string(verb) + " record #" + std::to_string(recordNo) +
                     " of " + std::string(dosPath) + " (";
  text += rc == runtime::kReadPastEnd ? std::string("no such record") : ErrorWords(rc.code());
  text += ")";
  LogLine(LogType::kWarning, text, nodeText);
  LogLine(LogType::kWarning, consequence, nodeText);
}

// Undoes the signed storage: a field holding -25536 comes back as 40000. Read without the cast, it
// would be negative.
int32_t UserRecordNoOf(const StateRecord& state) {
  return static_cast<uint16_t>(state.userRecordNo());
}

}  // namespace kivo
