// HudsonArea: the MessageArea of one board of a Hudson message base.
//
// One save appends a header to MSGHDR.BBS, a to-name record to MSGTOIDX.BBS, a number/board
// record to MSGIDX.BBS and the text blocks to MSGTXT.BBS, raises the counters in MSGINFO.BBS
// and, for exported echomail or netmail, lists the header's record number in ECHOMAIL.BBS or
// NETMAIL.BBS. A directory without a base gets a new, empty one at open.
//
// A writer can die at any moment of its save (a kill, a power cut): the next writer, under
// the lock and before it appends, repairs what an interrupted save left (hudson_repair.h), so
// every earlier message stays whole, the interrupted one is either whole or gone, and the
// numbers go on without repeating one. A base whose files disagree beyond what an interrupted
// save leaves is refused with 5000 and not touched.
//
// The update lock covers bytes 406 and 407 of MSGINFO.BBS in one lock: writers that lock byte
// 406 and writers that lock byte 407 are both kept out. Message numbers and record positions
// are taken only while it is held. A save that fails after appending truncates every file back
// to its size before the save, puts the counters back as they were and releases the lock. The
// text is written before any record that names it, the records (the header, to-name and index
// records and the export entry) before the counters; then every file the save wrote is
// committed to disk in one commit (platform/commit_together.h), before the lock is released.
// A failed commit of any file fails the save like a failed write.
//
// The text is built in memory: up to 64 blocks of 255 characters (16320 characters); more is
// dropped. Lines end with CR; a text that does not end with CR gets one at the save.
//
// SaveMessage answers:
//   0      written
//   5      the lock was refused for all retries, or the counters could not be read under it or
//          written back (the appended records are then removed again). A lock that cannot be
//          released after a complete save is released by CloseBase; the save answers 0.
//   99     MSGTXT.BBS holds more than 65280 blocks (before or under the lock)
//   5001   the highest message number is 65535 (or MSGHDR.BBS holds 65536 records)
//   5002   the board number is outside 1 to 200
//   other  the DOS error of the failing file operation
// OpenBase answers 0, 1 (the directory could not be made, or the counters are short), 5000
// (inconsistent base), 5002 (board outside 1 to 200; nothing is created) or the DOS error of a
// failed open, create or read of the counters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fido_address.h"
#include "common/record_view.h"
#include "msgbase/hudson_records.h"
#include "msgbase/hudson_repair.h"
#include "msgbase/message_area.h"
#include "platform/shared_file.h"

namespace kivo {

class HudsonArea final : public MessageArea {
 public:
  // Text blocks one message can hold.
  static constexpr int kMaxTextBlocks = 64;
  // A save is refused when MSGTXT.BBS already holds more blocks than this.
  static constexpr uint32_t kMaxBaseBlocks = 65280;
  static constexpr size_t kDirectoryCapacity = 50;

  HudsonArea() = default;
  // Releases the lock and closes the files without reporting.
  ~HudsonArea() override;

  // "BBB" board digits (blanks around them allowed; not a number gives board 0), then the
  // directory: characters 4 to 63, cut to 50, with a backslash added when it does not end
  // with a path separator. Called by OpenArea before OpenBase.
  void SetLocation(std::string_view location);
  // Checks the five files: all missing gives a new base (CreateBase). A MSGINFO.BBS shorter
  // than its record marks a base being made: its maker's lock is waited for (150 times 100 ms
  // at most, then 5), and a base whose maker died is finished (FinishNewBase). Any other file
  // missing, or other files without MSGINFO.BBS, give 5000. Then opens the five files and reads
  // the counters. Record counts of MSGHDR.BBS, MSGIDX.BBS and MSGTOIDX.BBS that differ are
  // looked at again under the lock, since another writer may be in the middle of its save, and
  // what a dead writer left is repaired (hudson_repair.h); a disagreement that no interrupted
  // save leaves gives 5000.
  [[nodiscard]] ResultCode OpenBase();
  [[nodiscard]] ResultCode CloseBase() override;

  int board() const { return board_; }
  const std::string& directory() const { return directory_; }

 private:
  // Makes the directory, creates MSGINFO.BBS exclusively and, holding its update lock, the
  // other four files empty, then writes counters with lowest number 1 and everything else 0.
  // Answers kBaseMadeByOther when another writer made MSGINFO.BBS first (FinishNewBase then
  // waits for it). A creation that fails removes the files it made.
  [[nodiscard]] ResultCode CreateBase();
  // For a MSGINFO.BBS shorter than its record: takes its update lock (held by a maker at work,
  // by nobody when the maker died) and makes what is missing (MakeMissingFiles). Answers 0 when
  // the base is whole; kBaseMadeByOther when MSGINFO.BBS went away meanwhile (look again); 5
  // when the lock stays refused; 5000 when the files hold messages (no new base); or a DOS
  // error.
  [[nodiscard]] ResultCode FinishNewBase();
  // Under the lock of `info`, unless its counters are whole already: creates each of the four
  // other files that is missing (adding its index to `made`), and writes the counters of an
  // empty base, committed. 5000 when one of the four holds anything.
  [[nodiscard]] ResultCode MakeMissingFiles(SharedFile& info, std::vector<int>* made);
  // Takes the update lock and re-reads the counters.
  [[nodiscard]] bool LockBase();

  // The rendering slots of MessageArea.
  // Empty text, export not pending, header zero with time "00:00", date "00-00-00" and names
  // and subject "* Blank *". The board and the two points are kept.
  void BeginMessage() override;
  void AppendChar(char c) override;
  void SetMailKind(MailKind kind) override;
  void SetSubject(std::string_view subject) override;
  void SetSender(std::string_view name) override;
  void SetRecipient(std::string_view name) override;
  void SetPrivate(bool on) override;
  // Padded on the left with "0" to 8 or cut to 8; characters 3 and 6 become "-".
  void SetPostDate(std::string_view date) override;
  // Padded on the left with "0" to 5 or cut to 5; character 3 becomes ":".
  void SetPostTime(std::string_view time) override;
  void SetExportPending(bool on) override;
  void SetLocalFlag(bool on) override;
  // The same as SetDestAddress, with "\x01FMPT <point>".
  void SetOrigAddress(const FidoAddress& address) override;
  // Zone (low 8 bits), net and node go into the header; a netmail message to a point gets the
  // line "\x01TOPT <point>" at the end of its text.
  void SetDestAddress(const FidoAddress& address) override;
  void SetFileAttach(bool on) override;
  // The save: see the class comment for what it answers.
  [[nodiscard]] ResultCode WriteMessage() override;

  enum File { kIdx, kToIdx, kTxt, kHdr, kInfo, kFileCount };
  // The export list's size before the save: not touched, created by the save, or its size.
  static constexpr int64_t kExportUntouched = -2;
  static constexpr int64_t kExportCreated = -1;

  std::string FileName(std::string_view name) const { return directory_ + std::string(name); }
  bool AllFilesExist() const;
  // The open files, for RepairInterruptedSave; `forSave` for the repair before a save, which
  // leaves the export list the save writes open in exportList_.
  HudsonBaseFiles RepairFiles(bool forSave);
  void CloseAllQuietly();
  // Under the lock: steps that append the records; fills `sizes` with each file's size before
  // the save so that a failure can be undone.
  ResultCode AppendRecords(int64_t (&sizes)[kFileCount], int64_t& exportSize);
  ResultCode AppendExportEntry(uint16_t recordNumber, int64_t& exportSize);
  // Commits every file the save wrote together (platform/commit_together.h): the text, the
  // three records, the export list when it was written and, with `withCounters`, MSGINFO.BBS.
  // 0, or the first failure.
  ResultCode CommitWrittenFiles(bool withCounters);
  // Puts the base back as it was before the save (under the lock).
  void UndoAppend(const int64_t (&sizes)[kFileCount], int64_t exportSize);
  // 0, the DOS error of the read, or 1 when MSGINFO.BBS is shorter than its record.
  ResultCode ReadCounters();
  bool WriteCounters();
  // Releases the lock without writing anything; false when the unlock failed.
  bool ReleaseLock();
  // Whether the save lists its message in an export list, which one, and its path.
  bool WritesExportEntry() const;
  const char* ExportListLeaf() const;
  std::string ExportListName() const;

  std::string directory_;
  int board_ = 0;
  std::array<SharedFile, kFileCount> files_;
  SharedFile exportList_;  // ECHOMAIL.BBS or NETMAIL.BBS, open from the repair to the commit
  bool open_ = false;
  bool locked_ = false;

  OwnedRecord<hudson::MsgHdrRecord> header_;
  OwnedRecord<hudson::MsgInfoRecord> counters_;

  std::array<uint8_t, kMaxTextBlocks * hudson::TextBlock::kSize> text_{};
  int block_ = 1;     // current block, 1..64
  int position_ = 0;  // characters in the current block, 0..255
  bool lastWasCr_ = true;

  int16_t origPoint_ = 0;
  int16_t destPoint_ = 0;
  MailKind kind_ = MailKind::kLocal;
  bool exportPending_ = false;
};

}  // namespace kivo
