// The Hudson reader against a small base whose bytes the test writes from the file layouts,
// then against copies of it with one fault each.
#include "tools/hudson_reader.h"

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

// One message as a test states it. WriteBase derives the rest: the record number from its place in
// the vector, the block count from the text length, counters and index entries from number, board
// and attributes.
struct HandMessage {
  uint16_t number;
  uint8_t board;
  uint8_t msgAttr;
  uint8_t netAttr;
  std::string from, to, subject;
  std::string text;
  int16_t origNet = 0, origNode = 0, destNet = 0, destNode = 0;
  uint8_t origZone = 0, destZone = 0;
};

// Writes a length byte, then the characters, cutting s at cap. The field takes cap + 1 bytes and
// the bytes behind a short string are left alone, so callers pass zeroed buffers.
void PutStored(uint8_t* p, size_t cap, const std::string& s) {
  size_t len = std::min(s.size(), cap);
  p[0] = static_cast<uint8_t>(len);
  std::copy_n(s.begin(), len, p + 1);
}

// Writes the five base files and the two export lists, each record built byte by byte.
void WriteBase(const std::filesystem::path& dir, const std::vector<HandMessage>& messages,
               const std::vector<uint16_t>& echomail, const std::vector<uint16_t>& netmail) {
  // 406 bytes: three 16-bit words (lowest number, highest number, active total), then room for 200
  // board counters of 16 bits.
  Bytes info(406), hdr, txt, idx, toidx;
  StoreU16(&info[0], 1);
  uint16_t high = 0, active = 0;
  for (const HandMessage& m : messages) {
    // Deleted messages count here but not in the counters below: the sample's highest number is 4
    // with three active messages.
    high = std::max(high, m.number);
    if (!(m.msgAttr & kHudsonDeleted)) {
      ++active;
      // Boards are numbered from 1, so board 1 has its counter at offset 6, right behind the
      // active total. Board 0 would hit the total, and a board above 200 would land past the end
      // of info.
      StoreU16(&info[4 + 2 * m.board], LoadU16(&info[4 + 2 * m.board]) + 1);
    }
    // Taken before this message's blocks are appended. The sample's texts start at blocks 0, 1, 3
    // and 4.
    uint16_t start = static_cast<uint16_t>(txt.size() / 256);
    uint16_t blocks = 0;
    size_t pos = 0;
    // The body runs at least once, so an empty text still gets one block, with length 0.
    do {
      uint8_t block[256] = {};
      // A block is a length byte and up to 255 characters: 301 characters become 255 + 46.
      size_t n = std::min<size_t>(255, m.text.size() - pos);
      block[0] = static_cast<uint8_t>(n);
      std::copy(m.text.begin() + pos, m.text.begin() + pos + n, block + 1);
      txt.insert(txt.end(), block, block + 256);
      pos += n;
      ++blocks;
    } while (pos < m.text.size());

    uint8_t h[187] = {};
    StoreU16(h + 0, m.number);
    StoreU16(h + 8, start);
    StoreU16(h + 10, blocks);
    // The record puts the destination ahead of the origin, here and in the zone bytes, while
    // HandMessage lists the origin first.
    StoreI16(h + 12, m.destNet);
    StoreI16(h + 14, m.destNode);
    StoreI16(h + 16, m.origNet);
    StoreI16(h + 18, m.origNode);
    h[20] = m.destZone;
    h[21] = m.origZone;
    h[24] = m.msgAttr;
    h[25] = m.netAttr;
    h[26] = m.board;
    // From here the string fields abut, each one byte longer than its capacity: 27 + 6 = 33, 33 +
    // 9 = 42, and so on up to 114 + 73 = 187, the record's end.
    PutStored(h + 27, 5, "14:05");
    PutStored(h + 33, 8, "03-09-24");
    PutStored(h + 42, 35, m.to);
    PutStored(h + 78, 35, m.from);
    PutStored(h + 114, 72, m.subject);
    hdr.insert(hdr.end(), h, h + 187);

    bool deleted = m.msgAttr & kHudsonDeleted;
    uint8_t ix[3];
    // A deleted message keeps its number in the header but loses it here. Its entry stays in both
    // index files, so record n means the same message in all three.
    StoreU16(ix, deleted ? 0xFFFF : m.number);
    ix[2] = m.board;
    idx.insert(idx.end(), ix, ix + 3);
    uint8_t tx[36] = {};
    PutStored(tx, 35, deleted ? "* Deleted *" : m.to);
    toidx.insert(toidx.end(), tx, tx + 36);
  }
  StoreU16(&info[2], high);
  StoreU16(&info[4], active);
  auto list = [](const std::vector<uint16_t>& records) {
    Bytes b;
    // An entry is a header record number counted from 0, not a message number, low byte first:
    // record 1 is 1, 0.
    for (uint16_t r : records) b.insert(b.end(), {uint8_t(r), uint8_t(r >> 8)});
    return b;
  };
  WriteFileBytes(dir / "MSGINFO.BBS", info);
  WriteFileBytes(dir / "MSGHDR.BBS", hdr);
  WriteFileBytes(dir / "MSGTXT.BBS", txt);
  WriteFileBytes(dir / "MSGIDX.BBS", idx);
  WriteFileBytes(dir / "MSGTOIDX.BBS", toidx);
  WriteFileBytes(dir / "ECHOMAIL.BBS", list(echomail));
  WriteFileBytes(dir / "NETMAIL.BBS", list(netmail));
}

const std::string kLongText = std::string(300, 'x') + "\r";

// Record 0: local; 1: echomail waiting for export, text over two blocks; 2: netmail waiting
// for export with a file attached; 3: deleted.
std::vector<HandMessage> SampleMessages() {
  // The fault table below depends on these rows: record n has number n + 1, the boards are 1, 5,
  // 5, 1, and five text blocks are used. A change here means going over its offsets and expected
  // sets.
  return {
      {1, 1, kHudsonLocal, 0, "Sysop", "All", "Welcome", "Line one\rLine two\r"},
      {2, 5, kHudsonLocal | kHudsonUnmovedEchomail, 0, "Sysop", "All", "Echo", kLongText},
      {3, 5, kHudsonLocal | kHudsonNetmail | kHudsonUnmovedNetmail | kHudsonPrivate,
       kHudsonFileAttach, "Sysop", "Joe User", "REPORT.TXT", "See file\r", 280, 1, 280, 2, 2, 2},
      {4, 1, kHudsonLocal | kHudsonDeleted, 0, "Sysop", "Gone", "Old", "bye\r"},
  };
}

class HudsonReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteBase(dir_.path(), SampleMessages(), {1}, {2}); }
  std::filesystem::path File(const std::string& name) const { return dir_ / name; }

  TempDir dir_;
};

TEST_F(HudsonReaderTest, ReadsHandBuiltBaseBack) {
  HudsonBase base = ReadHudsonBase(dir_.path());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.lowMsg, 1);
  EXPECT_EQ(base.highMsg, 4);
  EXPECT_EQ(base.totalActive, 3);
  // The array starts at board 1, so board 5 is element 4. Board 1 counts one message because its
  // other one is deleted.
  EXPECT_EQ(base.boardActive[0], 1);
  EXPECT_EQ(base.boardActive[4], 2);
  ASSERT_EQ(base.messages.size(), 4u);

  const HudsonMessage& local = base.messages[0];
  EXPECT_EQ(local.number, 1);
  EXPECT_EQ(local.board, 1);
  EXPECT_EQ(local.from, "Sysop");
  EXPECT_EQ(local.to, "All");
  EXPECT_EQ(local.subject, "Welcome");
  EXPECT_EQ(local.date, "03-09-24");
  EXPECT_EQ(local.time, "14:05");
  EXPECT_EQ(local.text, "Line one\rLine two\r");

  const HudsonMessage& echo = base.messages[1];
  EXPECT_EQ(echo.numBlocks, 2);
  EXPECT_EQ(echo.startBlock, 1);
  EXPECT_EQ(echo.text, kLongText);

  const HudsonMessage& net = base.messages[2];
  EXPECT_EQ(net.msgAttr, kHudsonLocal | kHudsonNetmail | kHudsonUnmovedNetmail | kHudsonPrivate);
  EXPECT_EQ(net.netAttr, kHudsonFileAttach);
  EXPECT_EQ(net.origZone, 2);
  EXPECT_EQ(net.origNet, 280);
  EXPECT_EQ(net.origNode, 1);
  EXPECT_EQ(net.destNode, 2);
  EXPECT_EQ(net.startBlock, 3);

  EXPECT_TRUE(base.messages[3].deleted());
  EXPECT_EQ(base.index[3].number, 0xFFFF);
  EXPECT_EQ(base.toIndex[3], "* Deleted *");
  EXPECT_EQ(base.echomail, std::vector<uint16_t>{1});
  EXPECT_EQ(base.netmail, std::vector<uint16_t>{2});
}

TEST_F(HudsonReaderTest, FindsFilesInLowerCase) {
  for (const char* name : {"MSGINFO.BBS", "MSGHDR.BBS", "MSGTXT.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS",
                           "ECHOMAIL.BBS", "NETMAIL.BBS"}) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::filesystem::rename(File(name), File(lower));
  }
  HudsonBase base = ReadHudsonBase(dir_.path());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.messages.size(), 4u);
  // Checked by itself because a missing export list is not among the five missing files that the
  // empty directory test expects.
  EXPECT_EQ(base.echomail.size(), 1u);
}

// cut damages a fresh base in the given directory; expected is the exact set of checks that must
// then fail.
struct Surgery {
  const char* name;
  std::function<void(const std::filesystem::path& dir)> cut;
  std::set<HudsonCheck> expected;
};

// Overwrites in place without growing the file, so offset plus the new bytes must lie within it.
void Patch(const std::filesystem::path& file, size_t offset, std::initializer_list<uint8_t> b) {
  Bytes bytes = ReadFileBytes(file);
  std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  WriteFileBytes(file, bytes);
}

// by must not exceed the file's size, or the unsigned subtraction wraps.
void Truncate(const std::filesystem::path& file, size_t by) {
  Bytes bytes = ReadFileBytes(file);
  bytes.resize(bytes.size() - by);
  WriteFileBytes(file, bytes);
}

void Append(const std::filesystem::path& file, std::initializer_list<uint8_t> b) {
  Bytes bytes = ReadFileBytes(file);
  bytes.insert(bytes.end(), b);
  WriteFileBytes(file, bytes);
}

// Header records count from 0: Hdr(1, 8) = 195 is the start block of the second message.
constexpr size_t Hdr(size_t record, size_t field) { return record * 187 + field; }

TEST_F(HudsonReaderTest, NamesEachInjectedFault) {
  using C = HudsonCheck;
  // One fault may trip several checks. An index cut from 12 to 11 bytes has a broken record and
  // also one whole record too few; a header moved to board 0 also disagrees with its index entry
  // and with board 1's counter.
  const std::vector<Surgery> cases = {
      {"MSGIDX.BBS one record short",
       [](auto d) { Truncate(d / "MSGIDX.BBS", 3); },
       {C::kRecordCounts}},
      {"MSGIDX.BBS cut inside a record",
       [](auto d) { Truncate(d / "MSGIDX.BBS", 1); },
       {C::kRecordSize, C::kRecordCounts}},
      {"MSGTOIDX.BBS missing",
       [](auto d) { std::filesystem::remove(d / "MSGTOIDX.BBS"); },
       {C::kMissingFile}},
      {"MSGINFO.BBS one byte short",
       [](auto d) { Truncate(d / "MSGINFO.BBS", 1); },
       {C::kInfoSize}},
      {"board 5 counted three times",
       [](auto d) {
         Patch(d / "MSGINFO.BBS", 4 + 2 * 5, {3, 0});
       },
       {C::kBoardCount}},
      {"total active off by one",
       [](auto d) {
         Patch(d / "MSGINFO.BBS", 4, {4, 0});
       },
       {C::kTotalActive}},
      {"highest number behind the headers",
       [](auto d) {
         Patch(d / "MSGINFO.BBS", 2, {3, 0});
       },
       {C::kHighestNumber}},
      {"text block pointer out of range",
       [](auto d) {
         // 0x03E8 is block 1000; the file has five.
         Patch(d / "MSGHDR.BBS", Hdr(1, 8), {0xE8, 0x03});
       },
       {C::kTextChain}},
      {"text runs overlap",
       [](auto d) {
         // Record 1 owns blocks 1 and 2, so a start at 2 instead of 3 shares its last block.
         Patch(d / "MSGHDR.BBS", Hdr(2, 8), {2, 0});
       },
       {C::kTextChain}},
      {"inner text block not full",
       [](auto d) { Patch(d / "MSGTXT.BBS", 256, {254}); },
       {C::kTextChain}},
      {"header on board 0",
       [](auto d) { Patch(d / "MSGHDR.BBS", Hdr(0, 26), {0}); },
       {C::kBoardRange, C::kBoardCount, C::kIndex}},
      {"numbers out of order",
       [](auto d) {
         // Number 2 becomes 9: above the 3 that follows, different from the index entry, and above
         // the stored highest number 4.
         Patch(d / "MSGHDR.BBS", Hdr(1, 0), {9, 0});
       },
       {C::kNumberOrder, C::kIndex, C::kHighestNumber}},
      {"MSGIDX.BBS board differs",
       [](auto d) { Patch(d / "MSGIDX.BBS", 3 * 2 + 2, {6}); },
       {C::kIndex}},
      {"MSGTOIDX.BBS name differs",
       [](auto d) { Patch(d / "MSGTOIDX.BBS", 36 * 0 + 1, {'a'}); },
       {C::kToIndex}},
      {"ECHOMAIL.BBS entry past the headers",
       [](auto d) {
         // Four headers are records 0 to 3, so 4 is the first one outside.
         Append(d / "ECHOMAIL.BBS", {4, 0});
       },
       {C::kExportList}},
      {"ECHOMAIL.BBS entry at a local message",
       [](auto d) {
         // Record 0 exists but lacks the flag for echomail waiting for export.
         Append(d / "ECHOMAIL.BBS", {0, 0});
       },
       {C::kExportList}},
      {"NETMAIL.BBS entry at echomail",
       [](auto d) {
         Append(d / "NETMAIL.BBS", {1, 0});
       },
       {C::kExportList}},
      {"NETMAIL.BBS half an entry",
       [](auto d) { Append(d / "NETMAIL.BBS", {1}); },
       {C::kRecordSize}},
  };
  for (const Surgery& s : cases) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    // Each case gets its own base, so faults don't add up.
    WriteBase(dir.path(), SampleMessages(), {1}, {2});
    s.cut(dir.path());
    HudsonBase base = ReadHudsonBase(dir.path());
    std::set<HudsonCheck> found;
    // The set folds repeated reports of one check; each report must still carry a detail text.
    for (const HudsonProblem& p : base.problems) {
      found.insert(p.check);
      EXPECT_FALSE(p.detail.empty());
    }
    // Equality also fails on a check that was reported without being expected.
    EXPECT_EQ(found, s.expected) << base.ProblemsText();
  }
}

// Every cut of every file still reads without a crash and is reported.
TEST_F(HudsonReaderTest, TruncatedFilesNeverCrash) {
  for (const char* name :
       {"MSGINFO.BBS", "MSGHDR.BBS", "MSGTXT.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS"}) {
    Bytes whole = ReadFileBytes(File(name));
    // Length 0 leaves an empty file, not a missing one. Cuts of MSGTXT.BBS to 1024 bytes or more
    // touch only the deleted message's block, so that text has to be checked too.
    for (size_t len = 0; len < whole.size(); ++len) {
      WriteFileBytes(File(name), Bytes(whole.begin(), whole.begin() + len));
      HudsonBase base = ReadHudsonBase(dir_.path());
      EXPECT_FALSE(base.consistent()) << name << " cut to " << len;
    }
    // Restored before the next file is cut, so each report comes from one damaged file.
    WriteFileBytes(File(name), whole);
  }
  EXPECT_TRUE(ReadHudsonBase(dir_.path()).consistent());
}

TEST(HudsonReader, EmptyDirectoryReportsEveryMissingFile) {
  TempDir dir;
  HudsonBase base = ReadHudsonBase(dir.path());
  int missing = 0;
  for (const HudsonProblem& p : base.problems) missing += p.check == HudsonCheck::kMissingFile;
  // WriteBase makes seven files, but the two export lists may be absent without counting as
  // missing.
  EXPECT_EQ(missing, 5) << base.ProblemsText();
  EXPECT_TRUE(base.messages.empty());
}

}  // namespace
}  // namespace kivo::readers
