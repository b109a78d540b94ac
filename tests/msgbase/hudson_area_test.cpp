// The Hudson writer, byte for byte: what one save puts into each file of the base, the text
// block rules, attributes and export lists, point lines, and the saves it must refuse.
#include "msgbase/hudson_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/message_area.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) { return ReadFileBytes(file); }

// Stores the low byte first, so 1 at offset 14 becomes the bytes 01 00. The checked at() makes an
// offset beyond the buffer throw instead of writing outside it.
void PutU16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
  b.at(off) = static_cast<uint8_t>(v);
  b.at(off + 1) = static_cast<uint8_t>(v >> 8);
}

// Writes a length byte and then the characters, leaving the rest of the field as it was. The tests
// start from zeroed buffers, so the unused tail is expected to be zero. "13:45" at offset 27 fills
// bytes 27 to 32, and the date field follows at 33.
void PutString(std::vector<uint8_t>& b, size_t off, const std::string& s) {
  b.at(off) = static_cast<uint8_t>(s.size());
  for (size_t i = 0; i < s.size(); ++i) b.at(off + 1 + i) = static_cast<uint8_t>(s[i]);
}

// A Hudson base made by the writer itself from an empty directory.
class HudsonTest : public ::testing::Test {
 protected:
  // The fixture does not create this directory. The first successful open has to make it, and
  // BoardOutsideTheRangeCreatesNoBase relies on its absence.
  fs::path Dir() const { return tmp_.path() / "MSGBASE"; }
  fs::path File(const std::string& name) const { return Dir() / name; }
  // Inside the fixture this method hides the struct of the same name, which is why the tests write
  // test::Post for the message. It returns the code of the whole open, save and close, with 0 for
  // success.
  uint16_t Post(const test::Post& post, int board = 5) {
    return PostToArea(HudsonId(board, Dir()), post);
  }
  // Creates the base with one message, so tests can change its files before the next save.
  void MakeBase() { ASSERT_EQ(Post(test::Post{}), 0); }

  // GoogleTest builds a new fixture object for each test, so no base is carried over from one test
  // or parameter to the next.
  TempDir tmp_;
};

TEST_F(HudsonTest, FirstMessageOfANewBaseByteForByte) {
  test::Post post;
  post.lines = {"Hello", "World"};
  post.subject = "Greetings";
  post.from = "Kivo Poster";
  post.to = "John Doe";
  ASSERT_EQ(Post(post), 0);

  // Three counters take 6 bytes and 200 board counters take 400, which gives 406. The counter of
  // board b lies at 4 + 2 * b, so board 1 is at 6 and board 200 at 404, the last two bytes.
  std::vector<uint8_t> info(406, 0);
  PutU16(info, 0, 1);   // lowest
  PutU16(info, 2, 1);   // highest
  PutU16(info, 4, 1);   // active
  PutU16(info, 14, 1);  // board 5: 4 + 2 * 5
  EXPECT_EQ(Bytes(File("MSGINFO.BBS")), info);

  // The last field sets the size: the subject starts at 114 with a length byte and room for 72
  // characters, which ends at 187.
  std::vector<uint8_t> hdr(187, 0);
  PutU16(hdr, 0, 1);   // number
  PutU16(hdr, 8, 0);   // first block
  PutU16(hdr, 10, 1);  // blocks
  hdr[24] = 0x40;      // local
  hdr[26] = 5;         // board
  // The post above sets no time or date, so these two come from the posting helpers. The writer
  // alone would store zeros, as BlankDefaultsWhenTheHeaderIsNotSet shows.
  PutString(hdr, 27, "13:45");
  PutString(hdr, 33, "03-05-94");
  PutString(hdr, 42, "John Doe");
  PutString(hdr, 78, "Kivo Poster");
  PutString(hdr, 114, "Greetings");
  EXPECT_EQ(Bytes(File("MSGHDR.BBS")), hdr);

  // A block is one length byte and 255 characters. Here the length is 12, five letters and a CR
  // for each line, and the unused remainder must be zero.
  std::vector<uint8_t> txt(256, 0);
  PutString(txt, 0, "Hello\rWorld\r");
  EXPECT_EQ(Bytes(File("MSGTXT.BBS")), txt);

  // An index record is three bytes: the message number, low byte first, and then the board.
  EXPECT_EQ(Bytes(File("MSGIDX.BBS")), (std::vector<uint8_t>{1, 0, 5}));
  // The record in this file is the 36-byte "to" field of the header, length byte and zero padding
  // included.
  EXPECT_EQ(Bytes(File("MSGTOIDX.BBS")), std::vector<uint8_t>(hdr.begin() + 42, hdr.begin() + 78));
  // A local message belongs on neither export list, and the writer must not create an empty one.
  EXPECT_FALSE(fs::exists(File("ECHOMAIL.BBS")));
  EXPECT_FALSE(fs::exists(File("NETMAIL.BBS")));

  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
}

TEST_F(HudsonTest, ConsecutiveMessagesAcrossBoards) {
  for (int board : {5, 7, 5}) ASSERT_EQ(Post(test::Post{}, board), 0);
  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  ASSERT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 3u);
  EXPECT_EQ(base.highMsg, 3);
  EXPECT_EQ(base.totalActive, 3);
  // boardActive counts from 0, so element 4 is board 5, which got two of the three messages, and
  // element 6 is board 7.
  EXPECT_EQ(base.boardActive[4], 2);
  EXPECT_EQ(base.boardActive[6], 1);
  for (uint16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(base.messages[i].number, i + 1);
    // A message without text still takes one block, so here the starting block equals the position
    // of the message.
    EXPECT_EQ(base.messages[i].startBlock, i);
  }
}

// The number has to come from the counters as they are at the save. A writer that kept the highest
// number it saw at the open would give out 2 a second time.
TEST_F(HudsonTest, NumbersHandedOutByAnotherWriterMeanwhileAreRespected) {
  MakeBase();
  std::unique_ptr<MessageArea> early = OpenArea(HudsonId(5, Dir()));
  ASSERT_TRUE(early);
  ASSERT_EQ(Post(test::Post{}), 0);  // number 2, written while `early` is open
  ASSERT_EQ(PostInto(*early, test::Post{}), 0);
  EXPECT_TRUE(CloseArea(std::move(early)));

  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  ASSERT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 3u);
  EXPECT_EQ(base.messages[2].number, 3);
}

struct BlockCase {
  const char* name;
  std::vector<std::string> lines;
  std::string raw;
  std::string expectedText;  // all text bytes, blocks joined
  int expectedBlocks;
};
// A case prints as its name, so that test names and failure messages stay short and
// the same from build to build.
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class HudsonBlocks : public HudsonTest, public ::testing::WithParamInterface<BlockCase> {};

// Checks the block count in two places, the file size and the header field at offset 10, then
// joins the blocks by their length bytes and compares the result with the whole text.
TEST_P(HudsonBlocks, SplitsTextInto255CharacterBlocks) {
  const BlockCase& c = GetParam();
  test::Post post;
  post.lines = c.lines;
  post.rawText = c.raw;
  ASSERT_EQ(Post(post), 0);

  std::vector<uint8_t> txt = Bytes(File("MSGTXT.BBS"));
  ASSERT_EQ(txt.size(), static_cast<size_t>(c.expectedBlocks) * 256);
  EXPECT_EQ(U16At(Bytes(File("MSGHDR.BBS")), 10), c.expectedBlocks);
  std::string joined;
  for (int b = 0; b < c.expectedBlocks; ++b) {
    size_t length = txt[b * 256];
    // Only the last block may be short. A reader that joins blocks would not notice a gap in the
    // middle, so the length is checked here.
    if (b + 1 < c.expectedBlocks) {
      EXPECT_EQ(length, 255u) << "block " << b << " is not full";
    }
    joined.append(reinterpret_cast<const char*>(&txt[b * 256 + 1]), length);
  }
  EXPECT_EQ(joined, c.expectedText);
}

// Each entry of `lines` gets its own CR, while raw text gets a final CR unless it already ends in
// CR, CR LF or CR 8D. That CR counts towards the size: 254 characters and a CR fill one block, 255
// and a CR need two. The limit is 64 blocks of 255, or 16320 characters. So 16319 characters still
// have room for the CR, while 17000 are cut to 16320 and end without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudsonBlocks,
    ::testing::Values(
        BlockCase{"NoText", {}, "", "", 1}, BlockCase{"OneLine", {"abc"}, "", "abc\r", 1},
        BlockCase{"FinalCrAdded", {}, "abc", "abc\r", 1},
        BlockCase{"EndsWithCrLf", {}, "abc\r\n", "abc\r\n", 1},
        BlockCase{"EndsWithCrSoftReturn", {}, "abc\r\x8D", "abc\r\x8D", 1},
        BlockCase{"LfAloneGetsCr", {}, "abc\n", "abc\n\r", 1},
        BlockCase{"Fills254PlusCr", {std::string(254, 'a')}, "", std::string(254, 'a') + "\r", 1},
        BlockCase{"Exactly255ThenCr", {std::string(255, 'a')}, "", std::string(255, 'a') + "\r", 2},
        BlockCase{
            "FinalCrStartsSecondBlock", {}, std::string(255, 'b'), std::string(255, 'b') + "\r", 2},
        BlockCase{"CapacityFilledByFinalCr",
                  {},
                  std::string(16319, 'c'),
                  std::string(16319, 'c') + "\r",
                  64},
        BlockCase{
            "BeyondCapacityDropped", {}, std::string(17000, 'd'), std::string(16320, 'd'), 64}),
    [](const ::testing::TestParamInfo<BlockCase>& test) { return test.param.name; });

struct AttrCase {
  const char* name;
  MailKind kind;
  bool exportPending;
  bool isPrivate;
  bool fileAttach;
  uint8_t msgAttr;
  uint8_t netAttr;
  const char* list;  // the export list that gets record 0, or nullptr
};
void PrintTo(const AttrCase& c, std::ostream* out) { *out << c.name; }

class HudsonAttributes : public HudsonTest, public ::testing::WithParamInterface<AttrCase> {};

// Each case posts the first message of a new base, so its header record is number 0 and an export
// list that names it holds the two bytes 00 00.
TEST_P(HudsonAttributes, PerMailKindAndExportFlag) {
  const AttrCase& c = GetParam();
  test::Post post;
  post.kind = c.kind;
  post.exportPending = c.exportPending;
  post.isPrivate = c.isPrivate;
  post.fileAttach = c.fileAttach;
  ASSERT_EQ(Post(post), 0);

  std::vector<uint8_t> hdr = Bytes(File("MSGHDR.BBS"));
  EXPECT_EQ(hdr[24], c.msgAttr);
  EXPECT_EQ(hdr[25], c.netAttr);
  for (const char* list : {"ECHOMAIL.BBS", "NETMAIL.BBS"}) {
    // The null test must come first, because a std::string may not be built from a null pointer.
    // Going through std::string also compares the characters and not the addresses.
    if (c.list && std::string(list) == c.list) {
      EXPECT_EQ(Bytes(File(list)), (std::vector<uint8_t>{0, 0})) << list;
    } else {
      EXPECT_FALSE(fs::exists(File(list))) << list;
    }
  }
  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
}

// The values add up from single bits. All cases have 0x40, private adds 0x08 and netmail 0x04; a
// pending export adds 0x20 for echomail and 0x02 for netmail. Exported private netmail is
// therefore 0x40 + 0x08 + 0x04 + 0x02 = 0x4E. A file attach goes into the second attribute byte as
// 0x04, for local mail too. A local message with the export flag set stays at 0x40 and joins no
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudsonAttributes,
    ::testing::Values(
        AttrCase{"Local", MailKind::kLocal, false, false, false, 0x40, 0, nullptr},
        AttrCase{"LocalNeverExported", MailKind::kLocal, true, false, false, 0x40, 0, nullptr},
        AttrCase{"LocalPrivate", MailKind::kLocal, false, true, false, 0x48, 0, nullptr},
        AttrCase{"LocalFileAttach", MailKind::kLocal, false, false, true, 0x40, 0x04, nullptr},
        AttrCase{"Echomail", MailKind::kEchomail, false, false, false, 0x40, 0, nullptr},
        AttrCase{"EchomailExported", MailKind::kEchomail, true, false, false, 0x60, 0,
                 "ECHOMAIL.BBS"},
        AttrCase{"Netmail", MailKind::kNetmail, false, false, false, 0x44, 0, nullptr},
        AttrCase{"NetmailExported", MailKind::kNetmail, true, true, true, 0x4E, 0x04,
                 "NETMAIL.BBS"}),
    [](const ::testing::TestParamInfo<AttrCase>& test) { return test.param.name; });

// List entries are header record positions counted from 0, not message numbers. The four posts
// become records 0 to 3, so the echomail list names 1 and 3 and the netmail list names 2.
TEST_F(HudsonTest, ExportListsNameHeaderRecordsAndGrowAtTheirEnds) {
  test::Post local, echo, net;
  echo.kind = MailKind::kEchomail;
  echo.exportPending = true;
  net.kind = MailKind::kNetmail;
  net.exportPending = true;
  for (const test::Post* p : {&local, &echo, &net, &echo}) ASSERT_EQ(Post(*p), 0);

  EXPECT_EQ(Bytes(File("ECHOMAIL.BBS")), (std::vector<uint8_t>{1, 0, 3, 0}));
  EXPECT_EQ(Bytes(File("NETMAIL.BBS")), (std::vector<uint8_t>{2, 0}));
  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
}

struct PointCase {
  const char* name;
  MailKind kind;
  int16_t origPoint;
  int16_t destPoint;
  std::string textEnd;  // what the text ends with, behind "Body\r"
};
void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }

class HudsonPoints : public HudsonTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(HudsonPoints, NetmailPointLinesCloseTheText) {
  const PointCase& c = GetParam();
  test::Post post;
  post.kind = c.kind;
  post.lines = {"Body"};
  post.orig = {2, 280, 1, c.origPoint};
  post.dest = {300, -1, 2, c.destPoint};
  ASSERT_EQ(Post(post), 0);

  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  ASSERT_EQ(base.messages.size(), 1u) << base.ProblemsText();
  const readers::HudsonMessage& m = base.messages[0];
  EXPECT_EQ(m.text, "Body\r" + c.textEnd);
  EXPECT_EQ(m.origZone, 2);
  EXPECT_EQ(m.origNet, 280);
  EXPECT_EQ(m.origNode, 1);
  // The header keeps the zone in one byte, so 300 is stored as 300 - 256 = 44. The net is read
  // back as a signed number and stays -1.
  EXPECT_EQ(m.destZone, 300 & 0xFF);
  EXPECT_EQ(m.destNet, -1);
  EXPECT_EQ(m.destNode, 2);
}

// A point of 0 gets no line, the origin line precedes the destination line, and -1 is printed as
// the unsigned 65535. The literals with FMPT are split after "\x01" because F is a hexadecimal
// digit and would otherwise become part of the escape; T is not one, so TOPT needs no split.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudsonPoints,
    ::testing::Values(PointCase{"BothPoints", MailKind::kNetmail, 3, 5,
                                "\x01"
                                "FMPT 3\r\x01TOPT 5\r"},
                      PointCase{"DestinationPointOnly", MailKind::kNetmail, 0, 5, "\x01TOPT 5\r"},
                      PointCase{"OriginPointOnly", MailKind::kNetmail, 7, 0,
                                "\x01"
                                "FMPT 7\r"},
                      PointCase{"UnsignedPoint", MailKind::kNetmail, 0, -1, "\x01TOPT 65535\r"},
                      PointCase{"EchomailHasNone", MailKind::kEchomail, 3, 5, ""}),
    [](const ::testing::TestParamInfo<PointCase>& test) { return test.param.name; });

// The date is first filled with zeros to eight characters, "003-5-94". Then a dash is put at the
// third and sixth positions, which overwrites the 3 and gives "00--5-94". The time only needs its
// zero, as the colon then already stands in the right place. Names are cut to 35 characters and
// the subject to 72.
TEST_F(HudsonTest, HeaderFieldsAreNormalisedAndCut) {
  test::Post post;
  post.date = "3-5-94";  // padded on the left, then the separators put in place
  post.time = "9:05";
  post.to = std::string(40, 'T');
  post.from = std::string(36, 'F');
  post.subject = std::string(80, 'S');
  ASSERT_EQ(Post(post), 0);
  std::vector<uint8_t> hdr = Bytes(File("MSGHDR.BBS"));
  EXPECT_EQ(StoredStringAt(hdr, 33), "00--5-94");
  EXPECT_EQ(StoredStringAt(hdr, 27), "09:05");
  EXPECT_EQ(StoredStringAt(hdr, 42), std::string(35, 'T'));
  EXPECT_EQ(StoredStringAt(hdr, 78), std::string(35, 'F'));
  EXPECT_EQ(StoredStringAt(hdr, 114), std::string(72, 'S'));
}

TEST_F(HudsonTest, BlankDefaultsWhenTheHeaderIsNotSet) {
  std::unique_ptr<MessageArea> area = OpenArea(HudsonId(5, Dir()));
  ASSERT_TRUE(area);
  // Saves straight through the area with no header set, since the posting helpers would supply
  // values of their own.
  ASSERT_EQ(area->SaveMessage(Message{}), 0);
  ASSERT_TRUE(CloseArea(std::move(area)));
  std::vector<uint8_t> hdr = Bytes(File("MSGHDR.BBS"));
  EXPECT_EQ(StoredStringAt(hdr, 27), "00:00");
  EXPECT_EQ(StoredStringAt(hdr, 33), "00-00-00");
  for (size_t off : {42u, 78u, 114u}) EXPECT_EQ(StoredStringAt(hdr, off), "* Blank *");
}

// The first three characters are the board and the remainder is the directory. " 7 " reads as 7,
// and "x12" is no number and gives 0. A separator is added only where a directory is present and
// does not already end in one.
TEST_F(HudsonTest, LocationParsing) {
  HudsonArea area;
  area.SetLocation(" 7 C:\\RA\\MSGBASE");
  EXPECT_EQ(area.board(), 7);
  EXPECT_EQ(area.directory(), "C:\\RA\\MSGBASE\\");
  area.SetLocation("x12/srv/base/");
  EXPECT_EQ(area.board(), 0);
  EXPECT_EQ(area.directory(), "/srv/base/");
  // The directory is cut to 50 characters before the backslash is added, so the result can be 51
  // long.
  area.SetLocation("001" + std::string(70, 'd'));
  EXPECT_EQ(area.directory(), std::string(50, 'd') + "\\");
  area.SetLocation("200");
  EXPECT_EQ(area.board(), 200);
  EXPECT_EQ(area.directory(), "");
}

// Saves that must be refused leave every file of the base as it was.
class HudsonRefusals : public HudsonTest {
 protected:
  // Starts each refusal from a sound base with one message on board 5, so that the change made by
  // the test is the sole reason for the refusal.
  void SetUp() override { MakeBase(); }
  // Call this after damaging the base, because the snapshot must include the damage. The post is
  // echomail waiting for export, so a save that got through would also create ECHOMAIL.BBS and
  // show up in the comparison.
  void ExpectUnchangedAfter(uint16_t expectedCode, int board = 5) {
    auto before = SnapshotDir(Dir());
    test::Post post;
    post.kind = MailKind::kEchomail;
    post.exportPending = true;
    EXPECT_EQ(Post(post, board), expectedCode);
    EXPECT_TRUE(SnapshotDir(Dir()) == before) << "the base changed";
  }
};

TEST_F(HudsonRefusals, MissingFileMakesTheBaseInconsistent) {
  // The unchanged snapshot also proves that the missing file is not made anew. The refusal already
  // happens at the open, as the second half checks.
  fs::remove(File("MSGTOIDX.BBS"));
  ExpectUnchangedAfter(msgbase::kInconsistentBase);
  uint16_t openCode = 0;
  EXPECT_FALSE(OpenArea(HudsonId(5, Dir()), &openCode));
  EXPECT_EQ(openCode, msgbase::kInconsistentBase);
}

// One record too many is what an interrupted save leaves, and is repaired (repair_test.cpp);
// two are not.
TEST_F(HudsonRefusals, RecordCountsThatDisagreeBeyondAnInterruptedSaveMakeTheBaseInconsistent) {
  std::vector<uint8_t> idx = Bytes(File("MSGIDX.BBS"));
  // Adds records for messages 2 and 3, so the index has three records while the header file has
  // one.
  idx.insert(idx.end(), {2, 0, 5, 3, 0, 5});
  WriteFileBytes(File("MSGIDX.BBS"), idx);
  ExpectUnchangedAfter(msgbase::kInconsistentBase);
}

TEST_F(HudsonRefusals, CountersOfTheWrongSizeMakeTheBaseInconsistent) {
  std::vector<uint8_t> info = Bytes(File("MSGINFO.BBS"));
  info.pop_back();
  WriteFileBytes(File("MSGINFO.BBS"), info);
  ExpectUnchangedAfter(msgbase::kInconsistentBase);
}

TEST_F(HudsonRefusals, TextFileOf65281BlocksIsFull) {
  // Growing the file is enough, because the limit depends on its size. 65280 is the last block at
  // which a text may start; with up to 64 blocks it ends at 65343, still within a 16-bit block
  // number.
  fs::resize_file(File("MSGTXT.BBS"), 65281u * 256);
  ExpectUnchangedAfter(msgbase::kTextFileFull);
}

TEST_F(HudsonRefusals, HighestNumber65535IsNotWrapped) {
  std::vector<uint8_t> info = Bytes(File("MSGINFO.BBS"));
  // Offset 2 holds the highest number given out. The next one would be 65536, which becomes 0 in
  // 16 bits.
  PutU16(info, 2, 65535);
  WriteFileBytes(File("MSGINFO.BBS"), info);
  ExpectUnchangedAfter(msgbase::kNumbersExhausted);
}

// Covers the values next to both ends of the range and the largest that three digits can hold. The
// counter of board 201 would start at 4 + 2 * 201 = 406, just past the end of MSGINFO.BBS.
TEST_F(HudsonRefusals, BoardsOutside1To200AreNotWritten) {
  ExpectUnchangedAfter(msgbase::kBoardOutOfRange, 0);
  ExpectUnchangedAfter(msgbase::kBoardOutOfRange, 201);
  ExpectUnchangedAfter(msgbase::kBoardOutOfRange, 999);
}

TEST_F(HudsonRefusals, BoardChangedToOneOutsideTheRangeAfterTheOpenIsNotWritten) {
  auto before = SnapshotDir(Dir());
  HudsonArea area;
  area.SetLocation("005" + Dir().string());
  ASSERT_EQ(area.OpenBase(), 0);
  // The open accepted board 5, so the check made there cannot catch this change. The save has to
  // test the board again, and the close must still succeed after the refusal.
  area.SetLocation("201" + Dir().string());
  EXPECT_EQ(area.SaveMessage(Message{}), msgbase::kBoardOutOfRange);
  EXPECT_EQ(area.CloseBase(), 0);
  EXPECT_TRUE(SnapshotDir(Dir()) == before);
}

TEST_F(HudsonTest, BoardOutsideTheRangeCreatesNoBase) {
  // A zero board, a board that is not a number and an empty location all count as out of range.
  // The check must come before the directory is made, or the last expectation would fail.
  for (const std::string& id :
       {"H000" + Dir().string(), "Hxyz" + Dir().string(), std::string("H")}) {
    uint16_t openCode = 0;
    EXPECT_FALSE(OpenArea(id, &openCode)) << id;
    EXPECT_EQ(openCode, msgbase::kBoardOutOfRange) << id;
  }
  EXPECT_FALSE(fs::exists(Dir()));
}

TEST_F(HudsonTest, TextFileOf65280BlocksTakesOneMoreMessage) {
  MakeBase();
  // One block below the refusal in TextFileOf65281BlocksIsFull: the new text starts at block 65280
  // and is still accepted.
  fs::resize_file(File("MSGTXT.BBS"), 65280u * 256);
  test::Post post;
  post.lines = {"last one"};
  ASSERT_EQ(Post(post), 0);
  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_EQ(base.messages[1].startBlock, 65280);
  EXPECT_EQ(base.messages[1].text, "last one\r");
}

TEST_F(HudsonTest, TextFileEndingInsideABlockGetsTheTextAtTheNextBlock) {
  MakeBase();
  std::vector<uint8_t> txt = Bytes(File("MSGTXT.BBS"));
  // The file is now 266 bytes long, one whole block and 10 stray bytes. The start is rounded up to
  // block 2, at byte 512, because a block number cannot point at byte 266 and block 1 is already
  // partly used.
  txt.resize(txt.size() + 10, 0xEE);  // a torn block left by some other program
  WriteFileBytes(File("MSGTXT.BBS"), txt);
  test::Post post;
  post.lines = {"aligned"};
  ASSERT_EQ(Post(post), 0);
  readers::HudsonBase base = readers::ReadHudsonBase(Dir());
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_EQ(base.messages[1].startBlock, 2);
  EXPECT_EQ(base.messages[1].text, "aligned\r");
}

TEST_F(HudsonTest, NewBaseInAPathThatCannotBeMadeIsNotOpened) {
  // A regular file stands where a parent directory is needed, so SUB cannot be created and the
  // open reports 1.
  WriteFileText(tmp_.path() / "FILE", "not a directory");
  uint16_t openCode = 0;
  EXPECT_FALSE(OpenArea(HudsonId(1, tmp_.path() / "FILE" / "SUB"), &openCode));
  EXPECT_EQ(openCode, 1);
}

}  // namespace
}  // namespace kivo::test
