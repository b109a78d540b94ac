/*
 * Reads a JAM base through its index. The constructor opens the three files and insists on a valid
 * base header; ReadHeaders loads index and headers whole, and DecodeHeader turns the header behind
 * each index record into a ListedMessage, handing its subfields one by one to ApplySubfield.
 * ReadText fetches a text later, from the offset and length kept in that value. Offsets and
 * lengths from the files are checked against the bytes at hand before they are used.
 */
#include "lister/jam_source.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

#include "lister/lister_error.h"
#include "msgbase/jam_records.h"

namespace kivo::lister {

namespace {

namespace subfield = jam::subfield;
using jam::BaseHeader;
using jam::IndexRecord;
using jam::MessageHeader;
using jam::SubfieldHead;

// Subfield numbers of the JAM layout that our writer's record header does not name.
constexpr uint16_t kTrace = 8;
constexpr uint16_t kEnclosedFile = 9;
constexpr uint16_t kEnclosedFileWithAlias = 10;
constexpr uint16_t kEnclosedFileWildcard = 12;
constexpr uint16_t kEnclosedIndirectFile = 13;
constexpr uint16_t kEmbeddedData = 1000;
constexpr uint16_t kSeenBy = 2001;
constexpr uint16_t kFlags = 2003;
constexpr uint16_t kTimeZone = 2004;

// Looks at four bytes without a length check, so callers first make sure they are there. It serves
// the base header and the message headers alike, as both begin with the same signature.
bool HasSignature(const uint8_t* bytes) {
  return bytes[0] == jam::kSignature[0] && bytes[1] == jam::kSignature[1] &&
         bytes[2] == jam::kSignature[2] && bytes[3] == jam::kSignature[3];
}

// Files a message carries or asks for: appended to the field `label`, one name after another.
void AddToField(ListedMessage& m, const std::string& label, const std::string& value) {
  // A label already present is extended: enclosed files A.ZIP and B.ZIP end up as one "Files"
  // field holding "A.ZIP B.ZIP".
  for (auto& [name, text] : m.extraFields) {
    if (name == label) {
      text += " " + value;
      return;
    }
  }
  m.extraFields.push_back({label, value});
}

// Puts one subfield where the lister shows it.
void ApplySubfield(uint16_t id, std::string data, ListedMessage& m, bool& haveSubject) {
  switch (id) {
    case subfield::kOAddress:
      m.fromAddress = std::move(data);
      break;
    case subfield::kDAddress:
      m.toAddress = std::move(data);
      break;
    case subfield::kSenderName:
      m.from = std::move(data);
      break;
    case subfield::kReceiverName:
      m.to = std::move(data);
      break;
    case subfield::kSubject:
      m.subject = std::move(data);
      haveSubject = true;
      break;
    case subfield::kMsgId:
      m.controlLines.push_back("\x01MSGID: " + data);
      break;
    case subfield::kReplyId:
      m.controlLines.push_back("\x01REPLY: " + data);
      break;
    case subfield::kPid:
      m.controlLines.push_back("\x01PID: " + data);
      break;
    case kTrace:
      m.controlLines.push_back("\x01Via " + data);
      break;
    case subfield::kFtsKludge:
      m.controlLines.push_back("\x01" + data);
      break;
    // Unlike the other control lines built here, SEEN-BY goes without a leading character 1.
    case kSeenBy:
      m.controlLines.push_back("SEEN-BY: " + data);
      break;
    case subfield::kPath2d:
      m.controlLines.push_back("\x01PATH: " + data);
      break;
    case kFlags:
      // The literal is split because a hex escape swallows every hex digit that follows: \x01
      // directly before FLAGS would be read as \x01F, a single character 0x1F.
      m.controlLines.push_back(
          "\x01"
          "FLAGS " +
          data);
      break;
    case kTimeZone:
      m.controlLines.push_back("\x01TZUTC: " + data);
      break;
    case kEnclosedFile:
    case kEnclosedFileWithAlias:
    case kEnclosedFileWildcard:
    case kEnclosedIndirectFile:
      AddToField(m, "Files", data);
      break;
    // The order of the subfields does not matter: a subject that comes later overwrites the name
    // put here, and one that came earlier, even an empty one, has set haveSubject and keeps the
    // name out.
    case subfield::kFileRequest:
      AddToField(m, "Request", data);
      // Without a subject subfield the requested file is the subject.
      if (!haveSubject && m.subject.empty()) m.subject = data;
      break;
    case kEmbeddedData:
      AddToField(m, "Embedded", std::to_string(data.size()) + " bytes");
      break;
    default:
      AddToField(m, "Subfield " + std::to_string(id), data);
      break;
  }
}

}  // namespace

// gmtime_r keeps the host's time zone from shifting a stamp that is already on the writer's clock.
// tm_year counts from 1900 and tm_mon from 0, hence the additions: 86400 gives "1970-01-02
// 00:00:00".
std::string FormatJamTime(uint32_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

JamSource::JamSource(std::string basePath)
    : headers_(BaseFile::Open(basePath + ".JHR")),
      index_(BaseFile::Open(basePath + ".JDX")),
      texts_(BaseFile::Open(basePath + ".JDT")) {
  std::vector<uint8_t> head = headers_.ReadAt(0, BaseHeader::kSize);
  if (head.size() < BaseHeader::kSize || !HasSignature(head.data())) {
    throw ListerError(headers_.name() + " is no JAM base: it does not begin with a " +
                      std::to_string(BaseHeader::kSize) + "-byte JAM base header");
  }
}

std::string JamSource::description() const {
  std::string base = headers_.name();
  base.resize(base.size() - 4);  // without ".JHR" in whatever case it was found
  return "the JAM base " + base;
}

bool JamSource::DecodeHeader(std::vector<uint8_t>& jhr, uint64_t offset, size_t indexPosition,
                             ListedMessage& m) {
  const std::string where = headers_.name() + ": index record " + std::to_string(indexPosition);
  // offset is 64 bits wide, so the sum cannot wrap, even for 0xFFFFFFFF from an index record. The
  // lower bound matters because offset 0 would otherwise pass the signature test below with the
  // base header's own signature.
  if (offset < BaseHeader::kSize || offset + MessageHeader::kSize > jhr.size()) {
    Warn(where + " points at offset " + std::to_string(offset) + ", outside the file's " +
         std::to_string(jhr.size()) + " bytes of message headers; that message is left out");
    return false;
  }
  uint8_t* at = jhr.data() + offset;
  if (!HasSignature(at)) {
    Warn(where + " points at offset " + std::to_string(offset) +
         ", where no message header begins; that message is left out");
    return false;
  }
  const MessageHeader header(at, MessageHeader::kSize);
  m.number = header.messageNumber();
  m.date = FormatJamTime(header.dateWritten());
  m.attributes = JamAttributeNames(header.attribute());
  m.deleted = (header.attribute() & jam::attr::kDeleted) != 0;
  m.textStart = header.textOffset();
  m.textLength = header.textLen();
  if (header.replyTo() != 0)
    m.extraFields.push_back({"Reply to", std::to_string(header.replyTo())});

  const uint64_t begin = offset + MessageHeader::kSize;
  const uint64_t declaredEnd = begin + header.subfieldLen();
  // The walk ends at the nearer of the declared end and the end of the file, so a damaged length
  // cannot lead it out of jhr.
  const uint64_t end = std::min<uint64_t>(declaredEnd, jhr.size());
  if (declaredEnd > jhr.size()) {
    Warn(where + ": the subfields of message " + std::to_string(m.number) +
         " reach past the end of the file");
  }
  bool haveSubject = false;
  uint64_t pos = begin;
  while (pos < end) {
    if (pos + SubfieldHead::kSize > end) {
      Warn(where + ": message " + std::to_string(m.number) + " ends in a partial subfield");
      break;
    }
    const SubfieldHead head(jhr.data() + pos, SubfieldHead::kSize);
    const uint64_t dataStart = pos + SubfieldHead::kSize;
    // The check above guarantees dataStart <= end, so the subtraction cannot wrap. With 20 bytes
    // left, a length of 20 is accepted and 21 ends the walk; subfields applied before that stay in
    // m, and the message is still listed.
    if (head.dataLen() > end - dataStart) {
      Warn(where + ": subfield " + std::to_string(head.id()) + " of message " +
           std::to_string(m.number) + " declares " + std::to_string(head.dataLen()) +
           " bytes, more than its header holds; the subfields from there on are left out");
      break;
    }
    ApplySubfield(
        head.id(),
        std::string(reinterpret_cast<const char*>(jhr.data() + dataStart), head.dataLen()), m,
        haveSubject);
    // Advances by at least the size of a subfield head, so the loop ends even when every dataLen
    // is 0.
    pos = dataStart + head.dataLen();
  }
  return true;
}

std::vector<ListedMessage> JamSource::ReadHeaders() {
  std::vector<uint8_t> jhr = headers_.ReadAll();
  std::vector<uint8_t> jdx = index_.ReadAll();
  if (const size_t rest = jdx.size() % IndexRecord::kSize; rest != 0) {
    Warn(index_.name() + ": the last " + std::to_string(rest) +
         " bytes are no whole 8-byte index record (a message being written, or a damaged "
         "file); they are left out");
  }
  std::vector<ListedMessage> messages;
  for (size_t i = 0; i < jdx.size() / IndexRecord::kSize; ++i) {
    const IndexRecord record(jdx.data() + i * IndexRecord::kSize, IndexRecord::kSize);
    // Both words must be set for a removed message. A record with only one of them set goes on to
    // DecodeHeader, which judges its offset.
    if (record.userCrc() == jam::kNoCrc && record.headerOffset() == 0xFFFFFFFFu) continue;
    ListedMessage m;
    if (DecodeHeader(jhr, record.headerOffset(), i, m)) messages.push_back(std::move(m));
  }
  // Sorting covers an index that is not in number order; equal numbers stay in index order.
  std::stable_sort(
      messages.begin(), messages.end(),
      [](const ListedMessage& a, const ListedMessage& b) { return a.number < b.number; });
  return messages;
}

// Start and length count bytes here, as DecodeHeader took them from the header. After a short read
// the bytes that did arrive are returned.
std::string JamSource::ReadText(const ListedMessage& message) {
  std::vector<uint8_t> bytes =
      texts_.ReadAt(message.textStart, static_cast<size_t>(message.textLength));
  if (bytes.size() < message.textLength) {
    Warn(texts_.name() + ": the text of message " + std::to_string(message.number) + " (" +
         std::to_string(message.textLength) + " bytes at offset " +
         std::to_string(message.textStart) +
         ") reaches past the end of the file; it is shown "
         "as far as the file holds it");
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kivo::lister
