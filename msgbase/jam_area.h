// JamArea: the MessageArea of one JAM message base.
//
// One save appends the text to ".JDT", the message header with its subfields to ".JHR" and
// an index record to ".JDX", and raises the active-message and modification counters of the
// base header. Control lines become header subfields (MSGID, REPLY, PID, PATH and any other
// as an FTS kludge); INTL, TOPT and FMPT lines are dropped because the addresses travel in
// the address subfields. A missing base is never created: the open answers 2.
//
// The update lock is byte 0 of ".JHR", the same byte jamlib-based tossers and readers lock;
// message numbers and file offsets are taken only while it is held. A save writes the text, the
// header, the base header with its counters raised and the index record last (the index record
// makes the message), and then commits the three files in one commit
// (platform/commit_together.h); it answers 0 only once all three are on disk. A save that
// fails after it started appending truncates the three files back to their sizes before the
// save, puts the base header back as it was and releases the lock; a failed commit fails the
// save like a failed write. When even the base header cannot be put back (no write succeeds
// any more), the unnamed header stays behind for the next writer's repair.
//
// A writer can die at any moment of its save: a kill leaves a beginning of the order of writes,
// a power cut before the commit has ended any part of them. The next writer, under the lock
// and before it appends, repairs what an interrupted save left (jam_repair.h), so every earlier
// message stays whole, the interrupted one is either whole or gone, the numbers go on without
// repeating one and the active count counts what the index holds.
//
// Texts longer than 4000 characters are kept in a temporary file in the current directory
// while they are built (see JamText); the file is deleted after the save, whatever its outcome.
//
// OpenBase answers 0; the DOS error of the first file that fails to open (2 when the base
// does not exist) or of reading the base header; or 30 (read fault) when ".JHR" does not begin
// with a whole JAM base header.
// SaveMessage answers:
//   0      written
//   5      the lock was refused for all retries (or the base header under it is unreadable)
//   99     ".JDT" or ".JHR" would grow past the 32-bit offsets of the format
//   5000   ".JDX" does not hold a whole number of records after the repair
//   other  the DOS error of the failing file operation, of the temporary text file included, or
//          of writing the base header back (the appended records are then removed again)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fido_address.h"
#include "common/record_view.h"
#include "msgbase/jam_records.h"
#include "msgbase/jam_text.h"
#include "msgbase/message_area.h"
#include "platform/shared_file.h"

namespace kivo {

struct JamFileSizes;  // msgbase/jam_repair.h

class JamArea final : public MessageArea {
 public:
  static constexpr size_t kPathCapacity = 124;
  static constexpr size_t kNameCapacity = 65;
  static constexpr size_t kSubjectCapacity = 100;
  // All subfields of one message, their 8-byte heads included, stay below this.
  static constexpr size_t kSubfieldArea = 4000;

  JamArea() = default;
  // Releases the lock, closes the files and removes the temporary text file, without
  // reporting.
  ~JamArea() override;

  // The base path without extension, cut to 124 characters. Called by OpenArea before
  // OpenBase.
  void SetLocation(std::string_view location);
  [[nodiscard]] ResultCode OpenBase();
  [[nodiscard]] ResultCode CloseBase() override;

  const std::string& basePath() const { return basePath_; }

 private:
  // Takes the lock and reads the base header under it (ReleaseLock gives it back).
  [[nodiscard]] bool LockBase();

  // The rendering slots of MessageArea.
  // Empty text and subfields, no MSGID or REPLY, empty names and subject, zero addresses,
  // date and time of now.
  void BeginMessage() override;
  void AppendChar(char c) override;
  // Character 1 is removed; the rest becomes a subfield (see the class comment). A subfield
  // that would bring the subfields to 4000 bytes is dropped.
  void AppendControlLine(std::string_view line) override;
  void SetMailKind(MailKind kind) override;
  void SetSubject(std::string_view subject) override;
  void SetSender(std::string_view name) override;
  void SetRecipient(std::string_view name) override;
  void SetPrivate(bool on) override;
  void SetPostDate(std::string_view date) override;
  void SetPostTime(std::string_view time) override;
  void SetLocalFlag(bool on) override;
  void SetOrigAddress(const FidoAddress& address) override;
  void SetDestAddress(const FidoAddress& address) override;
  void SetFileAttach(bool on) override;
  // The save: see the class comment for what it answers.
  [[nodiscard]] ResultCode WriteMessage() override;

  void CloseAllQuietly();
  // 0, the DOS error of the read, or 30 when ".JHR" does not begin with a whole base header.
  ResultCode ReadBaseHeader();
  ResultCode WriteBaseHeader();
  void ReleaseLock();
  // Adds a subfield to `area` (of `length` bytes used) unless it would reach 4000 bytes.
  static void AddSubfield(std::array<uint8_t, kSubfieldArea>& area, size_t& length, uint16_t id,
                          std::string_view value);
  // Under the lock, after the repair: appends the text and the header to the files of `sizes`.
  ResultCode AppendMessage(const JamFileSizes& sizes);
  // Then the index record of the header appended at sizes.jhr.
  ResultCode AppendIndexRecord(const JamFileSizes& sizes);
  // Puts the three files back to `sizes`; the header and the text only when the base header
  // holds the counters as they were found (`countersAsFound`).
  void UndoAppend(const JamFileSizes& sizes, bool countersAsFound);

  std::string basePath_;
  SharedFile jhr_;
  SharedFile jdt_;
  SharedFile jdx_;
  bool open_ = false;
  int lockCount_ = 0;

  OwnedRecord<jam::BaseHeader> baseHeader_;
  OwnedRecord<jam::MessageHeader> header_;
  std::array<uint8_t, kSubfieldArea> subfields_{};
  size_t subfieldLen_ = 0;

  std::string sender_;
  std::string receiver_;
  std::string subject_;
  std::string postDate_;
  std::string postTime_;
  FidoAddress orig_;
  FidoAddress dest_;
  MailKind kind_ = MailKind::kLocal;

  JamText text_;
  bool lineOpen_ = false;
  uint32_t indexCrc_ = jam::kNoCrc;  // of the receiver the appended header stores
};

}  // namespace kivo
