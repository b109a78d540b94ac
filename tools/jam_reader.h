// A reader and consistency checker of a JAM message base, written from the published JAM
// layout alone (it shares no code with the writer it is meant to check).
//
// ReadJamBase takes a base path without extension and finds its four files (.jhr, .jdt, .jdx,
// .jlr) in any case: peers name them in lower case, KIVO in upper case. It decodes the base
// header, follows every index record to its message header, decodes the fixed header fields
// and the subfields, reads the text from .jdt, and lists every inconsistency it finds. It
// never changes a file and never throws: malformed data becomes problems and whatever could
// be decoded is still returned. An empty problem list means the base is consistent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::readers {

// The CRC-32 of the JAM format: the reflected IEEE 802.3 CRC-32 with start value 0xFFFFFFFF
// and no final inversion, over the text with the letters A-Z lowered. The empty text gives
// 0xFFFFFFFF.
uint32_t JamCrcOf(std::string_view text);

inline constexpr size_t kJamBaseHeaderSize = 1024;
inline constexpr size_t kJamFixedHeaderSize = 76;
inline constexpr size_t kJamIndexSize = 8;

// Message attribute bits.
inline constexpr uint32_t kJamLocal = 0x00000001;
inline constexpr uint32_t kJamInTransit = 0x00000002;
inline constexpr uint32_t kJamPrivate = 0x00000004;
inline constexpr uint32_t kJamRead = 0x00000008;
inline constexpr uint32_t kJamSent = 0x00000010;
inline constexpr uint32_t kJamFileRequest = 0x00001000;
inline constexpr uint32_t kJamFileAttach = 0x00002000;
inline constexpr uint32_t kJamTypeLocal = 0x00800000;
inline constexpr uint32_t kJamTypeEcho = 0x01000000;
inline constexpr uint32_t kJamTypeNet = 0x02000000;
inline constexpr uint32_t kJamDeleted = 0x80000000;

// Subfield numbers.
inline constexpr uint16_t kJamOrigAddress = 0;
inline constexpr uint16_t kJamDestAddress = 1;
inline constexpr uint16_t kJamSenderName = 2;
inline constexpr uint16_t kJamReceiverName = 3;
inline constexpr uint16_t kJamMsgId = 4;
inline constexpr uint16_t kJamReplyId = 5;
inline constexpr uint16_t kJamSubject = 6;
inline constexpr uint16_t kJamPid = 7;
inline constexpr uint16_t kJamFileRequestSub = 11;
inline constexpr uint16_t kJamKludge = 2000;
inline constexpr uint16_t kJamSeenBy = 2001;
inline constexpr uint16_t kJamPath = 2002;

// What kind of inconsistency a problem is; tests look problems up by kind.
enum class JamCheck {
  kMissingFile,      // .jhr, .jdt or .jdx is missing or unreadable (.jlr is optional)
  kBaseSignature,    // the base header is short or does not begin with "JAM\0"
  kIndexSize,        // .jdx is not a whole number of 8-byte records
  kIndexRange,       // an index record points outside .jhr or at too few bytes for a header
  kHeaderSignature,  // an index record points at bytes that are not a message header
  kSubfields,        // the subfields do not fill exactly the header's subfield length
  kTextRange,        // a header's text lies (partly) outside .jdt
  kActiveCount,      // the base header's active count disagrees with the headers
  kModCounter,       // the modification counter is below the number of messages
  kBaseNumber,       // base message number 0, or a header's number is not base + index position
  kIndexCrc,         // an index record's CRC differs from the CRC of the lowered receiver name
  kMsgIdCrc,         // the MSGID or REPLY CRC field disagrees with its subfield
  kIndexOrder,       // index records point at headers in falling file order
};

struct JamProblem {
  JamCheck check;
  std::string detail;  // names the record and values involved
};

struct JamSubfield {
  uint16_t id = 0;
  uint16_t hiId = 0;
  std::string data;
};

struct JamBaseHeader {
  std::string signature;  // the first four bytes
  uint32_t dateCreated = 0;
  uint32_t modCounter = 0;
  uint32_t activeMsgs = 0;
  uint32_t passwordCrc = 0;
  uint32_t baseMsgNum = 0;
};

struct JamIndexRecord {
  uint32_t toCrc = 0;
  uint32_t headerOffset = 0;
  // Both fields 0xFFFFFFFF: a slot without a message.
  bool empty() const { return toCrc == 0xFFFFFFFF && headerOffset == 0xFFFFFFFF; }
};

// One message: its fixed header, subfields and text.
struct JamMessage {
  uint32_t indexPosition = 0;  // record number in .jdx
  uint32_t headerOffset = 0;   // position of the header in .jhr
  uint16_t revision = 0;
  uint16_t reservedWord = 0;
  uint32_t subfieldLength = 0;
  uint32_t timesRead = 0;
  uint32_t msgIdCrc = 0;
  uint32_t replyCrc = 0;
  uint32_t replyTo = 0;
  uint32_t reply1st = 0;
  uint32_t replyNext = 0;
  uint32_t dateWritten = 0;
  uint32_t dateReceived = 0;
  uint32_t dateProcessed = 0;
  uint32_t number = 0;
  uint32_t attributes = 0;
  uint32_t attributes2 = 0;
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
  uint32_t passwordCrc = 0;
  uint32_t cost = 0;
  std::vector<JamSubfield> subfields;  // in header order
  std::string text;                    // the bytes of .jdt that the header names

  bool deleted() const { return (attributes & kJamDeleted) != 0; }
  // The data of the first subfield `id`, or none.
  std::optional<std::string> Find(uint16_t id) const;
  // The data of every subfield `id`, in order.
  std::vector<std::string> All(uint16_t id) const;
  std::string from() const { return Find(kJamSenderName).value_or(""); }
  std::string to() const { return Find(kJamReceiverName).value_or(""); }
  // The subject, stored as subfield 6 (or 11 on a file request).
  std::string subject() const;
  std::string msgId() const { return Find(kJamMsgId).value_or(""); }
  std::string reply() const { return Find(kJamReplyId).value_or(""); }
  std::string pid() const { return Find(kJamPid).value_or(""); }
  std::string origAddress() const { return Find(kJamOrigAddress).value_or(""); }
  std::string destAddress() const { return Find(kJamDestAddress).value_or(""); }
  std::vector<std::string> kludges() const { return All(kJamKludge); }
};

struct JamBase {
  std::filesystem::path basePath;
  std::filesystem::path headerFile, textFile, indexFile, lastReadFile;  // empty when not found
  JamBaseHeader header;
  std::vector<JamIndexRecord> index;
  std::vector<JamMessage> messages;  // one per index record that reaches a readable header
  uint64_t headerFileSize = 0;
  uint64_t textFileSize = 0;

  std::vector<JamProblem> problems;

  bool consistent() const { return problems.empty(); }
  bool HasProblem(JamCheck check) const;
  // All problems, one per line, for test failure messages.
  std::string ProblemsText() const;
};

// Reads and checks the JAM base whose files are `basePath` plus an extension.
JamBase ReadJamBase(const std::filesystem::path& basePath);

const char* JamCheckName(JamCheck check);

}  // namespace kivo::readers
