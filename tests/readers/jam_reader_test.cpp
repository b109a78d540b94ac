// The JAM reader against a small base whose bytes the test writes from the published layout,
// then against copies of it with one fault each.
#include "tools/jam_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "common/le_bytes.h"
#include "tests/support/temp_dir.h"

namespace kivo::readers {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
using Bytes = std::vector<uint8_t>;

// WriteBase and the tests below compute their CRCs with JamCrcOf too, so an error in it could
// cancel out there. The fixed value here ties it to the real checksum.
TEST(JamCrc, IsCrc32WithoutFinalInversionOverLoweredText) {
  // CRC-32 of "123456789" is 0xCBF43926; without the final inversion it is its complement.
  EXPECT_EQ(JamCrcOf("123456789"), 0x340BC6D9u);
  EXPECT_EQ(JamCrcOf(""), 0xFFFFFFFFu);
  EXPECT_EQ(JamCrcOf("Bob RECEIVER"), JamCrcOf("bob receiver"));
  // Only A-Z are lowered: bytes of code page 437 stay as they are.
  EXPECT_NE(JamCrcOf("\x8E"), JamCrcOf("\x84"));
}

// The subfields are written in the order given, and an id may occur more than once. WriteBase
// works out lengths, offsets and CRCs from them.
struct HandMessage {
  std::vector<std::pair<uint16_t, std::string>> subfields;
  std::string text;
  uint32_t attributes;
};

// Appends an 8-byte head (16-bit id, a zero word, 32-bit length) and the data without padding, so
// "Hello" takes 13 bytes.
void Sub(Bytes& out, uint16_t id, const std::string& data) {
  uint8_t head[8];
  StoreU16(head, id);
  StoreU16(head + 2, 0);
  StoreU32(head + 4, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), head, head + 8);
  out.insert(out.end(), data.begin(), data.end());
}

// Returns the first match. An absent subfield gives the same empty string as one without data.
std::string Field(const HandMessage& m, uint16_t id) {
  for (const auto& [sid, data] : m.subfields) {
    if (sid == id) return data;
  }
  return {};
}

// Writes base.jhr, base.jdt, base.jdx and an empty base.jlr; message numbers start at 1.
void WriteBase(const std::filesystem::path& base, const std::vector<HandMessage>& messages,
               const std::string& ext = ".jhr") {
  // The base header takes the first 1024 bytes of .jhr, so message offsets start there.
  Bytes jhr(1024), jdt, jdx;
  // Four characters: the signature includes the terminating zero.
  std::copy_n("JAM", 4, jhr.begin());
  uint32_t active = 0;
  for (size_t i = 0; i < messages.size(); ++i) {
    const HandMessage& m = messages[i];
    Bytes subs;
    for (const auto& [id, data] : m.subfields) Sub(subs, id, data);
    uint8_t h[76] = {'J', 'A', 'M', 0};
    StoreU16(h + 4, 1);
    // Counts the subfields only, without the 76 fixed bytes ahead of them.
    StoreU32(h + 8, static_cast<uint32_t>(subs.size()));
    std::string msgId = Field(m, kJamMsgId);
    // All bits set marks a message without a MSGID. The REPLY CRC below has the same mark
    // throughout, as the sample holds no REPLY.
    StoreU32(h + 16, msgId.empty() ? 0xFFFFFFFF : JamCrcOf(msgId));
    StoreU32(h + 20, 0xFFFFFFFF);
    StoreU32(h + 36, 1700000000 + static_cast<uint32_t>(i));
    StoreU32(h + 48, static_cast<uint32_t>(i + 1));
    StoreU32(h + 52, m.attributes);
    // The text starts at the present end of .jdt, so this is stored before the text is appended.
    // An empty text gets that offset with length 0.
    StoreU32(h + 60, static_cast<uint32_t>(jdt.size()));
    StoreU32(h + 64, static_cast<uint32_t>(m.text.size()));
    StoreU32(h + 68, 0xFFFFFFFF);
    uint8_t ix[8];
    StoreU32(ix, JamCrcOf(Field(m, kJamReceiverName)));
    // Must be taken before the header is appended, when the size of jhr is still the offset where
    // this header will start.
    StoreU32(ix + 4, static_cast<uint32_t>(jhr.size()));
    jdx.insert(jdx.end(), ix, ix + 8);
    jhr.insert(jhr.end(), h, h + 76);
    jhr.insert(jhr.end(), subs.begin(), subs.end());
    jdt.insert(jdt.end(), m.text.begin(), m.text.end());
    if (!(m.attributes & kJamDeleted)) ++active;
  }
  StoreU32(&jhr[8], static_cast<uint32_t>(messages.size()) + 1);  // created, then one per add
  StoreU32(&jhr[12], active);
  StoreU32(&jhr[16], 0xFFFFFFFF);
  // Index entry i stands for message number 1 + i, which the headers repeat at offset 48.
  StoreU32(&jhr[20], 1);
  auto name = [&](const char* e) {
    std::string s = e;
    // Only the extension is put in upper case, and only for exactly ".JHR"; the caller chooses the
    // case of the base name.
    if (ext == ".JHR") {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return base.string() + s;
  };
  WriteFileBytes(name(".jhr"), jhr);
  WriteFileBytes(name(".jdt"), jdt);
  WriteFileBytes(name(".jdx"), jdx);
  WriteFileBytes(name(".jlr"), {});
}

// The fault table relies on this order: the receiver comes first in message 1, so breaking the
// first subfield loses it. The third message puts the sender first and has no text, so neither the
// subfield order nor a non-empty text can be taken for granted.
std::vector<HandMessage> SampleMessages() {
  return {
      {{{kJamReceiverName, "Bob Receiver"},
        {kJamSenderName, "Alice Sender"},
        {kJamSubject, "Hello"},
        {kJamMsgId, "2:280/1 12345678"},
        {kJamPid, "KIVO"},
        {kJamKludge, "TZUTC: 0100"},
        {kJamOrigAddress, "2:280/1"}},
       "Hello\rSecond line\r",
       kJamLocal | kJamTypeEcho},
      {{{kJamReceiverName, "All"}, {kJamSenderName, "Carol"}, {kJamSubject, "Gone"}},
       "old\r",
       kJamLocal | kJamTypeEcho | kJamDeleted},
      {{{kJamSenderName, "Dave"},
        {kJamReceiverName, "Eve"},
        {kJamSubject, "Net"},
        {kJamDestAddress, "2:280/2.5"}},
       "",
       kJamLocal | kJamPrivate | kJamTypeNet},
  };
}

// Header offsets of the sample: 1024, then each header's 76 bytes plus its subfields.
uint32_t HeaderOffset(size_t message) {
  // message counts from 0. The first header takes 76 + 123 bytes and the second 76 + 36, so the
  // results for 0, 1 and 2 are 1024, 1223 and 1335.
  uint32_t off = 1024;
  auto msgs = SampleMessages();
  for (size_t i = 0; i < message; ++i) {
    off += 76;
    for (const auto& [id, data] : msgs[i].subfields) off += 8 + static_cast<uint32_t>(data.size());
  }
  return off;
}

class JamReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteBase(base_, SampleMessages()); }
  TempDir dir_;
  // Built from dir_, which must stay declared above it because members are initialized in that
  // order. The path has no extension; reader and writer add their own.
  std::filesystem::path base_ = dir_ / "echo";
};

TEST_F(JamReaderTest, ReadsHandBuiltBaseBack) {
  JamBase base = ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.header.baseMsgNum, 1u);
  EXPECT_EQ(base.header.activeMsgs, 2u);
  // One for creating the base and one for each of the three messages, the deleted one included.
  EXPECT_EQ(base.header.modCounter, 4u);
  ASSERT_EQ(base.messages.size(), 3u);

  const JamMessage& first = base.messages[0];
  EXPECT_EQ(first.number, 1u);
  EXPECT_EQ(first.headerOffset, 1024u);
  EXPECT_EQ(first.revision, 1);
  EXPECT_EQ(first.to(), "Bob Receiver");
  EXPECT_EQ(first.from(), "Alice Sender");
  EXPECT_EQ(first.subject(), "Hello");
  EXPECT_EQ(first.msgId(), "2:280/1 12345678");
  EXPECT_EQ(first.msgIdCrc, JamCrcOf("2:280/1 12345678"));
  EXPECT_EQ(first.replyCrc, 0xFFFFFFFFu);
  EXPECT_EQ(first.pid(), "KIVO");
  EXPECT_EQ(first.kludges(), std::vector<std::string>{"TZUTC: 0100"});
  EXPECT_EQ(first.origAddress(), "2:280/1");
  EXPECT_EQ(first.destAddress(), "");
  EXPECT_EQ(first.text, "Hello\rSecond line\r");
  EXPECT_EQ(first.textLength, 18u);
  EXPECT_EQ(first.dateWritten, 1700000000u);
  // The index was written from "Bob Receiver"; the lower-case name gives the same CRC.
  EXPECT_EQ(base.index[0].toCrc, JamCrcOf("bob receiver"));

  EXPECT_TRUE(base.messages[1].deleted());
  const JamMessage& net = base.messages[2];
  EXPECT_EQ(net.headerOffset, HeaderOffset(2));
  EXPECT_EQ(net.attributes, kJamLocal | kJamPrivate | kJamTypeNet);
  EXPECT_EQ(net.destAddress(), "2:280/2.5");
  EXPECT_EQ(net.text, "");
  EXPECT_EQ(net.msgIdCrc, 0xFFFFFFFFu);
}

TEST_F(JamReaderTest, FindsFilesInUpperCase) {
  TempDir dir;
  WriteBase(dir / "KIVO", SampleMessages(), ".JHR");
  // Asked for in lower case, while both name and extension on disk are in upper case.
  JamBase base = ReadJamBase(dir / "kivo");
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.headerFile.filename(), "KIVO.JHR");
  EXPECT_EQ(base.messages.size(), 3u);
}

// cut gets the base path as a string without extension, so a case can append the one it needs.
struct Surgery {
  const char* name;
  std::function<void(const std::string& base)> cut;
  std::set<JamCheck> expected;
};

void Patch(const std::string& file, size_t offset, std::initializer_list<uint8_t> b) {
  Bytes bytes = ReadFileBytes(file);
  std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  WriteFileBytes(file, bytes);
}

// The four bytes from offset on must lie inside the file; its size stays the same.
void Patch32(const std::string& file, size_t offset, uint32_t v) {
  Bytes bytes = ReadFileBytes(file);
  StoreU32(&bytes[offset], v);
  WriteFileBytes(file, bytes);
}

TEST_F(JamReaderTest, NamesEachInjectedFault) {
  using C = JamCheck;
  const uint32_t second = HeaderOffset(1);
  const uint32_t third = HeaderOffset(2);
  // A message that can't be reached drops out of the active count as well: with the first or third
  // one lost, one active message remains against the stored 2. That is why the index range, header
  // signature and cut .jdx cases expect kActiveCount too.
  const std::vector<Surgery> cases = {
      {"index entry past the header file",
       [](auto b) { Patch32(b + ".jdx", 8 * 2 + 4, 1u << 20); },
       {C::kIndexRange, C::kActiveCount}},
      {"index entry inside the base header",
       [](auto b) { Patch32(b + ".jdx", 4, 100); },
       {C::kIndexRange, C::kActiveCount}},
      {"bad base signature", [](auto b) { Patch(b + ".jhr", 0, {'X'}); }, {C::kBaseSignature}},
      {"bad message header signature",
       [third](auto b) { Patch(b + ".jhr", third + 1, {'a'}); },
       {C::kHeaderSignature, C::kActiveCount}},
      {"wrong index CRC", [](auto b) { Patch32(b + ".jdx", 0, JamCrcOf("Bob")); }, {C::kIndexCrc}},
      {"wrong MSGID CRC",
       [](auto b) { Patch32(b + ".jhr", 1024 + 16, 0x12345678); },
       {C::kMsgIdCrc}},
      {"REPLY CRC without a REPLY",
       [](auto b) { Patch32(b + ".jhr", 1024 + 20, 0); },
       {C::kMsgIdCrc}},
      {"text past .jdt", [](auto b) { Patch32(b + ".jhr", 1024 + 64, 1000); }, {C::kTextRange}},
      {"subfield length one too many",
       [](auto b) {
         Bytes h = ReadFileBytes(b + ".jhr");
         // Raises the length from 123 to 124, which takes in the first byte of the next header.
         StoreU32(&h[1024 + 8], LoadU32(&h[1024 + 8]) + 1);
         WriteFileBytes(b + ".jhr", h);
       },
       {C::kSubfields}},
      {"subfield overruns its header",
       [](auto b) { Patch32(b + ".jhr", 1024 + 76 + 4, 5000); },
       // The subfields behind the broken one are lost: receiver and MSGID with them.
       {C::kSubfields, C::kIndexCrc, C::kMsgIdCrc}},
      {"active count off", [](auto b) { Patch32(b + ".jhr", 12, 3); }, {C::kActiveCount}},
      {"modification counter below the messages",
       [](auto b) { Patch32(b + ".jhr", 8, 2); },
       {C::kModCounter}},
      {"base number 0", [](auto b) { Patch32(b + ".jhr", 20, 0); }, {C::kBaseNumber}},
      {"message number off",
       [second](auto b) { Patch32(b + ".jhr", second + 48, 7); },
       {C::kBaseNumber}},
      {"index records swapped",
       [](auto b) {
         Bytes x = ReadFileBytes(b + ".jdx");
         // Each CRC moves along with its offset, so kIndexCrc is not expected. The offsets now run
         // 1223, 1024, and the header numbered 2 comes first, where 1 belongs.
         std::swap_ranges(x.begin(), x.begin() + 8, x.begin() + 8);
         WriteFileBytes(b + ".jdx", x);
       },
       {C::kIndexOrder, C::kBaseNumber}},
      {".jdx cut inside a record",
       [](auto b) {
         Bytes x = ReadFileBytes(b + ".jdx");
         // 23 bytes hold two whole records and seven bytes of the third.
         x.pop_back();
         WriteFileBytes(b + ".jdx", x);
       },
       {C::kIndexSize, C::kActiveCount}},
      {".jdt missing",
       [](auto b) { std::filesystem::remove(b + ".jdt"); },
       {C::kMissingFile, C::kTextRange}},
  };
  for (const Surgery& s : cases) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    std::string base = (dir / "echo").string();
    WriteBase(base, SampleMessages());
    s.cut(base);
    JamBase read = ReadJamBase(base);
    std::set<JamCheck> found;
    for (const JamProblem& p : read.problems) {
      found.insert(p.check);
      EXPECT_FALSE(p.detail.empty());
    }
    // The sets must match exactly, so a side effect missing from the table fails as well.
    EXPECT_EQ(found, s.expected) << read.ProblemsText();
  }
}

// Every cut of every file still reads without a crash and is reported.
TEST_F(JamReaderTest, TruncatedFilesNeverCrash) {
  // .jlr is left out because WriteBase leaves it empty, with nothing to cut.
  for (const char* ext : {".jhr", ".jdt", ".jdx"}) {
    std::string file = base_.string() + ext;
    Bytes whole = ReadFileBytes(file);
    // A .jdx cut to 16 bytes holds whole records only. The loss shows because the third message is
    // active; with a deleted message last, the active count would still agree. A .jdt cut to 18
    // bytes or more leaves the first text whole and must be reported all the same.
    for (size_t len = 0; len < whole.size(); ++len) {
      WriteFileBytes(file, Bytes(whole.begin(), whole.begin() + len));
      JamBase base = ReadJamBase(base_);
      EXPECT_FALSE(base.consistent()) << ext << " cut to " << len;
    }
    // Puts the file back so that the next extension is cut in an otherwise whole base.
    WriteFileBytes(file, whole);
  }
  EXPECT_TRUE(ReadJamBase(base_).consistent());
}

TEST(JamReader, MissingBaseIsReported) {
  TempDir dir;
  JamBase base = ReadJamBase(dir / "nothing");
  // Asks only for this check, so other problems may be reported beside it.
  EXPECT_TRUE(base.HasProblem(JamCheck::kMissingFile));
  EXPECT_TRUE(base.messages.empty());
}

}  // namespace
}  // namespace kivo::readers
