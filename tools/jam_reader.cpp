/*
 * Loads the header, text and index files whole, decodes them at fixed offsets and collects
 * disagreements as problems instead of failing. The index drives the walk: each used record leads
 * to a fixed header, then to its subfields and its text. The decoded message is then checked
 * against its index record and the base header, so that header and the text file's size have to be
 * known first. The last-read file is located but not opened.
 */
#include "tools/jam_reader.h"

#include <algorithm>
#include <array>

#include "common/le_bytes.h"
#include "tools/reader_files.h"

namespace kivo::readers {
namespace {

using Bytes = std::vector<uint8_t>;

// Each entry is the result of eight shift steps on one byte value. The CRC runs low bit first, so
// the bit shifted out decides whether the polynomial is folded in.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
// Two known entries pin polynomial and bit order at compile time, so a slip stops the build
// instead of surfacing as false CRC problems.
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[3] == 0x990951BAu);

// The file called `name` in `dir` in any letter case; an empty path when there is none.
std::filesystem::path FindNoCase(const std::filesystem::path& dir, const std::string& name) {
  return FindFileNoCase(dir, name).value_or(std::filesystem::path());
}

std::string Hex(uint32_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(v >> shift) & 15];
  return s;
}

class Checker {
 public:
  explicit Checker(JamBase& base) : base_(base) {}
  void Add(JamCheck check, std::string detail) {
    base_.problems.push_back({check, std::move(detail)});
  }

 private:
  JamBase& base_;
};

std::string Where(const JamMessage& m) {
  return "index record " + std::to_string(m.indexPosition) + " (header at " +
         std::to_string(m.headerOffset) + ")";
}

// Needs 76 readable bytes at p. The caller checks that, and the signature in the first four,
// beforehand.
void DecodeFixedHeader(const uint8_t* p, JamMessage& m) {
  m.revision = LoadU16(p + 4);
  m.reservedWord = LoadU16(p + 6);
  m.subfieldLength = LoadU32(p + 8);
  m.timesRead = LoadU32(p + 12);
  m.msgIdCrc = LoadU32(p + 16);
  m.replyCrc = LoadU32(p + 20);
  m.replyTo = LoadU32(p + 24);
  m.reply1st = LoadU32(p + 28);
  m.replyNext = LoadU32(p + 32);
  m.dateWritten = LoadU32(p + 36);
  m.dateReceived = LoadU32(p + 40);
  m.dateProcessed = LoadU32(p + 44);
  m.number = LoadU32(p + 48);
  m.attributes = LoadU32(p + 52);
  m.attributes2 = LoadU32(p + 56);
  m.textOffset = LoadU32(p + 60);
  m.textLength = LoadU32(p + 64);
  m.passwordCrc = LoadU32(p + 68);
  m.cost = LoadU32(p + 72);
}

// Decodes the subfields behind the fixed header; they must fill the subfield length exactly
// and lie inside the header file.
void DecodeSubfields(const Bytes& jhr, JamMessage& m, Checker& check) {
  // The sums are 64-bit because a damaged length could wrap: offset 1024 with length 0xFFFFFFFF
  // would end at 1099 in 32 bits, before the start at 1100.
  uint64_t start = static_cast<uint64_t>(m.headerOffset) + kJamFixedHeaderSize;
  uint64_t end = start + m.subfieldLength;
  if (end > jhr.size()) {
    check.Add(JamCheck::kSubfields, Where(m) + ": subfield length " +
                                        std::to_string(m.subfieldLength) + " reaches past .jhr");
    // Cutting the end back keeps the reads below inside the buffer and still saves the subfields
    // that are there.
    end = jhr.size();
  }
  uint64_t pos = start;
  while (pos < end) {
    if (end - pos < 8) {
      check.Add(JamCheck::kSubfields, Where(m) + ": " + std::to_string(end - pos) +
                                          " stray bytes after the last subfield");
      break;
    }
    const uint8_t* p = jhr.data() + pos;
    JamSubfield sub;
    sub.id = LoadU16(p);
    sub.hiId = LoadU16(p + 2);
    uint32_t len = LoadU32(p + 4);
    // At least 8 bytes remain here, so the subtraction cannot go below zero. With 20 left, a
    // length up to 12 fits.
    if (len > end - pos - 8) {
      check.Add(JamCheck::kSubfields, Where(m) + ": subfield " + std::to_string(sub.id) + " of " +
                                          std::to_string(len) +
                                          " bytes overruns the subfield length");
      break;
    }
    sub.data.assign(reinterpret_cast<const char*>(p + 8), len);
    m.subfields.push_back(std::move(sub));
    // Subfields follow each other without padding. Even one with no data moves on by 8, so the
    // loop ends.
    pos += 8 + static_cast<uint64_t>(len);
  }
}

void CheckMessage(const JamBase& base, const JamIndexRecord& idx, const JamMessage& m,
                  Checker& check) {
  // With base number 1, index record 4 must hold message 5. The sum is 64-bit so that a huge base
  // number does not wrap into a match.
  if (m.number != static_cast<uint64_t>(base.header.baseMsgNum) + m.indexPosition) {
    check.Add(JamCheck::kBaseNumber,
              Where(m) + ": message number " + std::to_string(m.number) + ", expected " +
                  std::to_string(static_cast<uint64_t>(base.header.baseMsgNum) + m.indexPosition));
  }
  // Deleted messages are exempt from the receiver check only; the other checks still apply to
  // them.
  if (!m.deleted()) {
    uint32_t crc = JamCrcOf(m.to());
    if (idx.toCrc != crc) {
      check.Add(JamCheck::kIndexCrc, Where(m) + ": index CRC " + Hex(idx.toCrc) + ", receiver \"" +
                                         m.to() + "\" gives " + Hex(crc));
    }
  }
  auto msgId = m.Find(kJamMsgId);
  // Without the subfield the field must be all ones. That is also the CRC of an empty text, so an
  // absent and an empty MSGID expect the same value.
  uint32_t wantId = msgId ? JamCrcOf(*msgId) : 0xFFFFFFFF;
  if (m.msgIdCrc != wantId) {
    check.Add(JamCheck::kMsgIdCrc,
              Where(m) + ": MSGID CRC " + Hex(m.msgIdCrc) + ", expected " + Hex(wantId));
  }
  auto reply = m.Find(kJamReplyId);
  uint32_t wantReply = reply ? JamCrcOf(*reply) : 0xFFFFFFFF;
  if (m.replyCrc != wantReply) {
    check.Add(JamCheck::kMsgIdCrc,
              Where(m) + ": REPLY CRC " + Hex(m.replyCrc) + ", expected " + Hex(wantReply));
  }
  // A missing text file counts as 0 bytes, so a message with a non-zero offset or length is then
  // reported here too.
  if (static_cast<uint64_t>(m.textOffset) + m.textLength > base.textFileSize) {
    check.Add(JamCheck::kTextRange, Where(m) + ": text " + std::to_string(m.textOffset) + "+" +
                                        std::to_string(m.textLength) + " reaches past .jdt (" +
                                        std::to_string(base.textFileSize) + " bytes)");
  }
}

}  // namespace

uint32_t JamCrcOf(std::string_view text) {
  uint32_t crc = 0xFFFFFFFF;
  for (char ch : text) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
    crc = kCrcTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

// Matches the low id alone and ignores hiId. A subfield present with no data gives an empty
// string, not nullopt.
std::optional<std::string> JamMessage::Find(uint16_t id) const {
  for (const JamSubfield& s : subfields) {
    if (s.id == id) return s.data;
  }
  return std::nullopt;
}

std::vector<std::string> JamMessage::All(uint16_t id) const {
  std::vector<std::string> out;
  for (const JamSubfield& s : subfields) {
    if (s.id == id) out.push_back(s.data);
  }
  return out;
}

std::string JamMessage::subject() const {
  if (auto s = Find(kJamSubject)) return *s;
  return Find(kJamFileRequestSub).value_or("");
}

JamBase ReadJamBase(const std::filesystem::path& basePath) {
  JamBase base;
  base.basePath = basePath;
  Checker check(base);

  std::filesystem::path dir = basePath.parent_path();
  if (dir.empty()) dir = ".";
  std::string stem = basePath.filename().string();
  base.headerFile = FindNoCase(dir, stem + ".jhr");
  base.textFile = FindNoCase(dir, stem + ".jdt");
  base.indexFile = FindNoCase(dir, stem + ".jdx");
  base.lastReadFile = FindNoCase(dir, stem + ".jlr");

  auto load = [&](const std::filesystem::path& file, const char* ext) -> std::optional<Bytes> {
    if (file.empty()) {
      check.Add(JamCheck::kMissingFile, stem + ext + " is missing");
      return std::nullopt;
    }
    auto bytes = ReadWholeFile(file);
    if (!bytes) check.Add(JamCheck::kMissingFile, file.filename().string() + " cannot be read");
    return bytes;
  };
  // All three are loaded before the first early return, so one run reports each missing file. The
  // last-read file is not loaded, so its absence is no problem.
  auto jhr = load(base.headerFile, ".jhr");
  auto jdt = load(base.textFile, ".jdt");
  auto jdx = load(base.indexFile, ".jdx");
  if (!jhr) return base;

  base.headerFileSize = jhr->size();
  base.textFileSize = jdt ? jdt->size() : 0;
  if (jhr->size() < kJamBaseHeaderSize) {
    check.Add(JamCheck::kBaseSignature,
              ".jhr is " + std::to_string(jhr->size()) + " bytes, shorter than its base header");
    return base;
  }
  const uint8_t* h = jhr->data();
  base.header.signature.assign(reinterpret_cast<const char*>(h), 4);
  base.header.dateCreated = LoadU32(h + 4);
  base.header.modCounter = LoadU32(h + 8);
  base.header.activeMsgs = LoadU32(h + 12);
  base.header.passwordCrc = LoadU32(h + 16);
  base.header.baseMsgNum = LoadU32(h + 20);
  // The explicit length keeps the NUL; a plain literal would stop after three characters and never
  // equal the four-byte signature. A mismatch is noted, and reading goes on.
  if (base.header.signature != std::string("JAM\0", 4)) {
    check.Add(JamCheck::kBaseSignature, "base header signature is not \"JAM\\0\"");
  }
  if (base.header.baseMsgNum == 0) {
    check.Add(JamCheck::kBaseNumber, "base message number is 0 (numbers start at 1)");
  }

  if (jdx) {
    if (jdx->size() % kJamIndexSize != 0) {
      check.Add(JamCheck::kIndexSize,
                ".jdx is " + std::to_string(jdx->size()) + " bytes, not a multiple of 8");
    }
    // An incomplete record at the end is dropped: 20 bytes give two records.
    for (size_t i = 0; i + kJamIndexSize <= jdx->size(); i += kJamIndexSize) {
      base.index.push_back({LoadU32(jdx->data() + i), LoadU32(jdx->data() + i + 4)});
    }
  }

  // The first counts occupied index slots, whether or not their header decodes; the second counts
  // decoded messages that are not deleted.
  uint32_t used = 0;
  uint32_t active = 0;
  std::optional<uint32_t> lastOffset;
  for (size_t i = 0; i < base.index.size(); ++i) {
    const JamIndexRecord& idx = base.index[i];
    if (idx.empty()) continue;
    ++used;
    std::string where = "index record " + std::to_string(i);
    // The whole fixed header has to fit: in a file of 1100 bytes only offset 1024 passes.
    if (idx.headerOffset < kJamBaseHeaderSize ||
        static_cast<uint64_t>(idx.headerOffset) + kJamFixedHeaderSize > jhr->size()) {
      check.Add(JamCheck::kIndexRange, where + " points at " + std::to_string(idx.headerOffset) +
                                           ", outside the headers of .jhr (" +
                                           std::to_string(jhr->size()) + " bytes)");
      continue;
    }
    if (lastOffset && idx.headerOffset <= *lastOffset) {
      check.Add(JamCheck::kIndexOrder, where + " points at " + std::to_string(idx.headerOffset) +
                                           ", not behind the previous header at " +
                                           std::to_string(*lastOffset));
    }
    // Set before the signature test, so a record pointing at other bytes still counts for the
    // order, while one out of range does not. Equal offsets are flagged too, since two records
    // would then share a header.
    lastOffset = idx.headerOffset;
    const uint8_t* p = jhr->data() + idx.headerOffset;
    if (std::string(reinterpret_cast<const char*>(p), 4) != std::string("JAM\0", 4)) {
      check.Add(JamCheck::kHeaderSignature,
                where + ": no message header signature at " + std::to_string(idx.headerOffset));
      continue;
    }
    JamMessage m;
    m.indexPosition = static_cast<uint32_t>(i);
    m.headerOffset = idx.headerOffset;
    DecodeFixedHeader(p, m);
    DecodeSubfields(*jhr, m, check);
    // Whatever part of the text exists is kept: offset 90 and length 20 in a 100-byte file give 10
    // bytes, and CheckMessage reports the range.
    if (jdt && m.textOffset < jdt->size()) {
      uint64_t len = std::min<uint64_t>(m.textLength, jdt->size() - m.textOffset);
      m.text.assign(reinterpret_cast<const char*>(jdt->data() + m.textOffset), len);
    }
    // Checking and counting come before the push, which moves the message away.
    CheckMessage(base, idx, m, check);
    if (!m.deleted()) ++active;
    base.messages.push_back(std::move(m));
  }

  if (base.header.activeMsgs != active) {
    check.Add(JamCheck::kActiveCount,
              "base header counts " + std::to_string(base.header.activeMsgs) +
                  " active messages, the headers hold " + std::to_string(active));
  }
  // Only a counter that is too low is reported; deleted and undecodable messages count towards the
  // minimum as well.
  if (base.header.modCounter < used) {
    check.Add(JamCheck::kModCounter, "modification counter " +
                                         std::to_string(base.header.modCounter) + " is below the " +
                                         std::to_string(used) + " messages of the index");
  }
  return base;
}

bool JamBase::HasProblem(JamCheck check) const {
  return std::any_of(problems.begin(), problems.end(),
                     [check](const JamProblem& p) { return p.check == check; });
}

std::string JamBase::ProblemsText() const {
  std::string out;
  for (const JamProblem& p : problems) {
    out += JamCheckName(p.check);
    out += ": ";
    out += p.detail;
    out += '\n';
  }
  return out;
}

const char* JamCheckName(JamCheck check) {
  switch (check) {
    case JamCheck::kMissingFile:
      return "missing file";
    case JamCheck::kBaseSignature:
      return "base signature";
    case JamCheck::kIndexSize:
      return "index size";
    case JamCheck::kIndexRange:
      return "index range";
    case JamCheck::kHeaderSignature:
      return "header signature";
    case JamCheck::kSubfields:
      return "subfields";
    case JamCheck::kTextRange:
      return "text range";
    case JamCheck::kActiveCount:
      return "active count";
    case JamCheck::kModCounter:
      return "modification counter";
    case JamCheck::kBaseNumber:
      return "base number";
    case JamCheck::kIndexCrc:
      return "index CRC";
    case JamCheck::kMsgIdCrc:
      return "MSGID CRC";
    case JamCheck::kIndexOrder:
      return "index order";
  }
  // Reached only by a value outside the enumerators, all of which are handled above.
  return "?";
}

}  // namespace kivo::readers
