// The message area: the one way a message reaches a message base.
//
// A MessageArea is one open Hudson board or JAM base. The posting code opens it (OpenArea),
// hands it one whole message (SaveMessage with a Message value), and closes it (CloseArea, or
// simply by destroying it). SaveMessage renders the message into the format in the one order
// both writers depend on: a new message with the format's defaults, the text pieces in their
// order, then the header fields in the order mail kind, subject, sender, recipient, private,
// date, time, export pending, local, origin address, destination address, file attach (the
// Hudson writer adds its netmail point lines to the end of the text while the addresses are
// set, which is why the mail kind comes first and the text before both). The steps of that
// rendering are private virtual slots that each format fills; nobody else can call them, so
// no caller can get the order wrong.
//
// Every file of a base is opened deny-none and shared with RemoteAccess, tossers and readers;
// the write takes the base's byte-range lock (retried 150 times, 100 ms apart), re-reads the
// counters under it, repairs what an interrupted save left, appends the text and the records,
// writes the counters back, commits every file it wrote at once and releases the lock. A save that
// fails after it has started appending puts every file back to its size before the save, under the
// lock, and writes no counters: a failed save leaves the base as it was.
//
// SaveMessage answers 0 when the message is on disk, else one of the codes below or the DOS
// error number of the failing file operation (see platform/dos_error.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/fido_address.h"
#include "msgbase/message.h"
#include "platform/result_code.h"

namespace kivo {

namespace msgbase {
// The base's lock was refused for all retries (or, for Hudson, reading the counters under it
// or writing them back failed). The same number as DOS "access denied".
inline constexpr uint16_t kLockRefused = 5;
// Hudson: MSGTXT.BBS already holds more than 65280 text blocks; nothing was written.
inline constexpr uint16_t kTextFileFull = 99;
// Hudson: the five files are not all present (or all absent) or their sizes disagree by more
// than the one unfinished message a dead writer can leave (which the next save repairs, see
// hudson_repair.h); such a base is never recreated, so every open answers this until the
// sysop repairs it.
inline constexpr uint16_t kInconsistentBase = 5000;
// Hudson, within the writer only (never answered by OpenBase): CreateBase found another writer
// making the same new base, or a new base's MSGINFO.BBS went away while it was waited for.
inline constexpr uint16_t kBaseMadeByOther = 5003;
// Hudson: the highest message number is already 65535 (the next one would wrap to 0), or the
// header file already holds 65536 records (the export lists could not name the next one);
// nothing was written.
inline constexpr uint16_t kNumbersExhausted = 5001;
// Hudson: the area names a board outside 1 to 200, which the counters have no slot for; the
// open (and any save) is refused and nothing is created or written.
inline constexpr uint16_t kBoardOutOfRange = 5002;
}  // namespace msgbase

// A short English text for a code answered by OpenBase or SaveMessage, for the engine's log:
// "lock refused", "text file full", "inconsistent Hudson base", "highest message number
// 65535 reached", "board number outside 1 to 200", or "DOS error N" for any other number.
std::string DescribeMessageBaseCode(uint16_t code);

class MessageArea {
 public:
  MessageArea() = default;
  // Closes whatever is still open without reporting and removes any temporary file.
  virtual ~MessageArea() = default;
  MessageArea(const MessageArea&) = delete;
  MessageArea& operator=(const MessageArea&) = delete;

  // Writes `message` into the base under the base's lock; 0 when it is on disk. The area may
  // save further messages afterwards; the engine saves one per open.
  [[nodiscard]] ResultCode SaveMessage(const Message& message);
  // Closes the base's files and answers the first error (0 when it was not open).
  [[nodiscard]] virtual ResultCode CloseBase() = 0;

 protected:
  // The rendering slots, in the order SaveMessage calls them; filled by each format (which
  // keeps its overrides private). Only SaveMessage and the formats themselves call them.
  // Starts a new, empty message with the format's defaults.
  virtual void BeginMessage() = 0;
  // Adds one character of the text (code page 437). Text beyond a format's capacity is
  // dropped without an error.
  virtual void AppendChar(char c) = 0;
  // Adds each character with AppendChar; no line end.
  virtual void AppendText(std::string_view text);
  // AppendText, then a CR (13).
  virtual void AppendLine(std::string_view line);
  // A line that begins with character 1 (MSGID, PID, ...). By default an ordinary text line;
  // the JAM writer makes it a header subfield.
  virtual void AppendControlLine(std::string_view line);
  virtual void SetMailKind(MailKind kind) = 0;
  // Names and subject; a value longer than the format's field is cut.
  virtual void SetSubject(std::string_view subject) = 0;
  virtual void SetSender(std::string_view name) = 0;
  virtual void SetRecipient(std::string_view name) = 0;
  virtual void SetPrivate(bool on) = 0;
  // "MM-DD-YY".
  virtual void SetPostDate(std::string_view date) = 0;
  // "HH:MM", possibly followed by more (":SS"); only the first five characters are kept.
  virtual void SetPostTime(std::string_view time) = 0;
  // Queue the message for the mail tosser; by default (JAM, whose type bit tells the tosser)
  // ignored.
  virtual void SetExportPending(bool on);
  virtual void SetLocalFlag(bool on) = 0;
  virtual void SetOrigAddress(const FidoAddress& address) = 0;
  virtual void SetDestAddress(const FidoAddress& address) = 0;
  // The subject names the attached file.
  virtual void SetFileAttach(bool on) = 0;
  // Writes the message rendered so far into the base under the base's lock.
  [[nodiscard]] virtual ResultCode WriteMessage() = 0;
};

// Opens the area an identifier names: "H" (either case) followed by three board digits and
// the Hudson base directory, or "J" followed by a JAM base path. Answers none for any other
// first character or when the base cannot be opened (the object is then destroyed). When
// `openResult` is given it receives OpenBase's code (0 on success, and also 0 when no format
// matched, since nothing was tried).
std::unique_ptr<MessageArea> OpenArea(std::string_view areaId, uint16_t* openResult = nullptr);

// Closes and destroys the area; true when the close succeeded, false for none.
bool CloseArea(std::unique_ptr<MessageArea> area);

}  // namespace kivo
