// The JAM writer, byte for byte: the first message of an empty base, the text's line end
// rule, every kind of control line, address subfields, CRCs, numbering, the temporary file of
// long texts and the bases it must not open.
#include "msgbase/jam_area.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/jam_crc.h"
#include "msgbase/jam_text.h"
#include "msgbase/message_area.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Writes v with its lowest byte first, the byte order of the JAM files, so 1024 becomes 00 04 00
// 00. The at() call throws when a wrong offset would run past the buffer.
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(off + i) = static_cast<uint8_t>(v >> (8 * i));
}

// Builds a subfield as it lies on disk: the id in bytes 0 and 1, two zero bytes, the data length
// in bytes 4 to 7, then the data without a terminator. A subfield therefore takes 8 bytes more
// than its data.
void AppendSubfield(std::vector<uint8_t>& b, uint16_t id, const std::string& data) {
  std::vector<uint8_t> head(8, 0);
  head[0] = static_cast<uint8_t>(id);
  head[1] = static_cast<uint8_t>(id >> 8);
  Put32(head, 4, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), head.begin(), head.end());
  b.insert(b.end(), data.begin(), data.end());
}

// 1994-03-05 13:45:00 and 2024-01-02 03:04:06 as seconds since 1970.
constexpr uint32_t kPosted = 762875100;
// The same moment as the fixture's fake clock, 03:04:06. The two must change together, or the
// processing time in the byte comparison no longer matches.
constexpr uint32_t kNow = 1704164646;

// Gives each test an empty base in a directory of its own and a clock that stands still, so that
// the times in the headers can be compared exactly.
class JamTest : public ::testing::Test {
 protected:
  JamTest() : clock_(LocalDateTime{2024, 1, 2, 3, 4, 6, 0, 2}), scoped_(clock_) {
    MakeEmptyJamBase(Base());
  }
  fs::path Base() const { return tmp_.path() / "echo"; }
  std::vector<uint8_t> File(const std::string& ext) const {
    return ReadFileBytes(Base().string() + ext);
  }
  // Inside the fixture this method hides the type of the same name, which is why the tests write
  // test::Post for the message. The result is 0 when the message was saved.
  uint16_t Post(const test::Post& post) { return PostToArea(JamId(Base()), post); }
  // Reads the base back with the test-side reader instead of the code under test. The checks are
  // EXPECT because ASSERT needs a function that returns void; an empty base therefore yields a
  // default message, so that the caller fails on its own checks instead of reading past the end.
  readers::JamMessage OnlyMessage() {
    readers::JamBase base = readers::ReadJamBase(Base());
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    EXPECT_EQ(base.messages.size(), 1u);
    return base.messages.empty() ? readers::JamMessage{} : base.messages.back();
  }

  // The order of these members matters: the scoped clock refers to clock_, so it must be built
  // after it and destroyed before it.
  TempDir tmp_;
  FakeClock clock_;
  ScopedClock scoped_;
};

TEST(JamCrcTest, IsTheJamCrcOfTheLoweredText) {
  EXPECT_EQ(JamCrc("123456789"), 0x340BC6D9u);  // the catalogue's check value
  // With no bytes to process the starting value comes back, since this CRC has no final inversion.
  // The message header uses the same value for a missing MSGID or REPLY.
  EXPECT_EQ(JamCrc(""), 0xFFFFFFFFu);
  EXPECT_EQ(JamCrc("John Doe"), 0x54FCCA8Fu);
  EXPECT_EQ(JamCrc("JOHN DOE"), JamCrc("john doe"));
  // Only A to Z are lowered: code page 437 letters stay as they are.
  EXPECT_NE(JamCrc("\x8E"), JamCrc("\x84"));
  // Letters on both sides of a byte above 127 must still be lowered. The reader's CRC gets the
  // text already lowered, with 8E unchanged.
  EXPECT_EQ(JamCrc("M\x8E"
                   "X"),
            readers::JamCrcOf("m\x8E"
                              "x"));
}

TEST_F(JamTest, FirstMessageOfAnEmptyBaseByteForByte) {
  // Taken before the save and patched below only in its two counters, so that a change to any
  // other byte of the base header fails the test.
  std::vector<uint8_t> baseHeader = File(".jhr");
  test::Post post;
  post.controlLines = {"\x01MSGID: 2:280/1 1234ABCD", "\x01PID: KIVO v1.31+"};
  post.lines = {"Hello", "World"};
  post.from = "Kivo Poster";
  post.to = "John Doe";
  post.subject = "Greetings";
  ASSERT_EQ(Post(post), 0);

  EXPECT_EQ(File(".jdt"),
            (std::vector<uint8_t>{'H', 'e', 'l', 'l', 'o', '\r', 'W', 'o', 'r', 'l', 'd', '\r'}));
  std::vector<uint8_t> index(8, 0);
  Put32(index, 0, 0x54FCCA8F);  // JamCrc of "john doe"
  // The index record points at the message header, and the first one lies directly behind the 1024
  // bytes of the base header.
  Put32(index, 4, 1024);
  EXPECT_EQ(File(".jdx"), index);

  // The order counts: control lines come first as given, then the receiver, the sender and the
  // subject.
  std::vector<uint8_t> subfields;
  AppendSubfield(subfields, 4, "2:280/1 1234ABCD");
  AppendSubfield(subfields, 7, "KIVO v1.31+");
  AppendSubfield(subfields, 3, "John Doe");
  AppendSubfield(subfields, 2, "Kivo Poster");
  AppendSubfield(subfields, 6, "Greetings");
  // Fields that are not set below must be zero in the file too.
  std::vector<uint8_t> header(76, 0);
  header[0] = 'J';
  header[1] = 'A';
  header[2] = 'M';
  header[4] = 1;  // revision
  // Five subfields of 8 bytes each and 55 bytes of data make 95. The length leaves out the 76
  // bytes of the fixed header.
  Put32(header, 8, static_cast<uint32_t>(subfields.size()));
  // The CRC covers the MSGID without its keyword, and in lower case, although the subfield keeps
  // the capitals.
  Put32(header, 16, readers::JamCrcOf("2:280/1 1234abcd"));
  Put32(header, 20, 0xFFFFFFFF);  // no REPLY
  Put32(header, 36, kPosted);
  Put32(header, 44, kNow);
  Put32(header, 48, 1);                        // message number
  Put32(header, 52, 0x00800000 | 0x00000001);  // local type, local
  Put32(header, 60, 0);                        // text offset
  Put32(header, 64, 12);                       // text length
  Put32(header, 68, 0xFFFFFFFF);               // no password

  Put32(baseHeader, 8, 2);   // modification counter
  Put32(baseHeader, 12, 1);  // active messages
  std::vector<uint8_t> expected = baseHeader;
  expected.insert(expected.end(), header.begin(), header.end());
  expected.insert(expected.end(), subfields.begin(), subfields.end());
  EXPECT_EQ(File(".jhr"), expected);
  EXPECT_TRUE(File(".jlr").empty());

  readers::JamMessage m = OnlyMessage();
  EXPECT_EQ(m.number, 1u);
  EXPECT_EQ(m.headerOffset, 1024u);
}

// The text of a message comes in two parts: each entry of lines is closed with a CR, then raw
// follows exactly as it is. The stored member is the whole text expected in the .jdt file.
struct TextCase {
  const char* name;
  std::vector<std::string> lines;
  std::string raw;
  std::string stored;
};
// A case prints as its name, so that test names and failure messages stay short and
// the same from build to build.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// This name hides the class under test within these tests, so the spill tests further down have to
// write kivo::JamText.
class JamText : public JamTest, public ::testing::WithParamInterface<TextCase> {};

// A CR closes a line, and an LF directly after it leaves it closed. An LF alone does not, so
// "Hello\n" still gets CR LF. An empty text has no open line and stays empty.
TEST_P(JamText, OpenLastLineGetsCrLf) {
  test::Post post;
  post.lines = GetParam().lines;
  post.rawText = GetParam().raw;
  ASSERT_EQ(Post(post), 0);
  readers::JamMessage m = OnlyMessage();
  EXPECT_EQ(m.text, GetParam().stored);
  // The length in the header must count the added line end as well, or a reader would cut it off.
  EXPECT_EQ(m.textLength, GetParam().stored.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JamText,
    ::testing::Values(TextCase{"Empty", {}, "", ""}, TextCase{"OpenWord", {}, "Hello", "Hello\r\n"},
                      TextCase{"ClosedLine", {"Hello"}, "", "Hello\r"},
                      TextCase{"CrLfKept", {}, "Hello\r\n", "Hello\r\n"},
                      TextCase{"LfAfterOpenLine", {}, "Hello\n", "Hello\n\r\n"},
                      TextCase{"TearLineAfterLines",
                               {"Body"},
                               "\r--- KIVO v1.31+",
                               "Body\r\r--- KIVO v1.31+\r\n"}),
    [](const ::testing::TestParamInfo<TextCase>& test) { return test.param.name; });

// One control line and the single subfield it should leave, with the keyword and the blanks around
// the value already removed where the writer removes them.
struct KludgeCase {
  const char* name;
  std::string line;
  int id;  // -1: the line leaves no subfield
  std::string data;
};
void PrintTo(const KludgeCase& c, std::ostream* out) { *out << c.name; }

class JamKludges : public JamTest, public ::testing::WithParamInterface<KludgeCase> {};

TEST_P(JamKludges, ControlLineBecomesSubfield) {
  const KludgeCase& c = GetParam();
  test::Post post;
  post.controlLines = {c.line};
  // Without names and a subject, the only subfield that can appear is the one from the control
  // line.
  post.from = post.to = post.subject = "";
  ASSERT_EQ(Post(post), 0);
  readers::JamMessage m = OnlyMessage();
  EXPECT_TRUE(m.text.empty()) << "a control line reached the text";
  if (c.id < 0) {
    EXPECT_TRUE(m.subfields.empty());
  } else {
    ASSERT_EQ(m.subfields.size(), 1u);
    EXPECT_EQ(m.subfields[0].id, c.id);
    EXPECT_EQ(m.subfields[0].data, c.data);
  }
  // The CRC is taken over the stored value: for the MSGID of 120 characters it covers the 100 that
  // are kept. Every other kind of line must leave both CRC fields at the mark for "none".
  EXPECT_EQ(m.msgIdCrc, c.id == 4 ? readers::JamCrcOf(c.data) : 0xFFFFFFFFu);
  EXPECT_EQ(m.replyCrc, c.id == 5 ? readers::JamCrcOf(c.data) : 0xFFFFFFFFu);
}

// Known keywords are matched by case and stripped; other lines keep their keyword under id 2000,
// so "pid: x" is stored whole. The literals for CHRS and FMPT are split because a hex escape takes
// every hex digit that follows: in one piece, the C or F would become part of the control
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, JamKludges,
    ::testing::Values(
        KludgeCase{"MsgId", "\x01MSGID: 2:280/1 1a2B3c4D", 4, "2:280/1 1a2B3c4D"},
        KludgeCase{"MsgIdWithoutBlank", "\x01MSGID:2:280/1@FidoNet ABCD", 4,
                   "2:280/1@FidoNet ABCD"},
        KludgeCase{"MsgIdCut", "\x01MSGID: " + std::string(120, 'M'), 4, std::string(100, 'M')},
        KludgeCase{"Reply", "\x01REPLY: 2:280/2 0000BEEF  ", 5, "2:280/2 0000BEEF"},
        KludgeCase{"ReplyWithoutBlank", "\x01REPLY:2:280/2 0000BEEF", 5, "2:280/2 0000BEEF"},
        KludgeCase{"Pid", "\x01PID: KIVO v1.31+", 7, "KIVO v1.31+"},
        KludgeCase{"PidCutTo40", "\x01PID: " + std::string(50, 'P'), 7, std::string(40, 'P')},
        KludgeCase{"Path", "\x01PATH: 280/1 280/2", 2002, "280/1 280/2"},
        KludgeCase{"TimeZone", "\x01TZUTC: 0100 ", 2000, "TZUTC: 0100"},
        KludgeCase{"Chrs",
                   "\x01"
                   "CHRS: CP437 2",
                   2000, "CHRS: CP437 2"},
        KludgeCase{"LowerCaseIsNoKeyword", "\x01pid: x", 2000, "pid: x"},
        KludgeCase{"Intl", "\x01INTL 2:280/2 2:280/1", -1, ""},
        KludgeCase{"Topt", "\x01TOPT 5", -1, ""},
        KludgeCase{"Fmpt",
                   "\x01"
                   "FMPT 3",
                   -1, ""}),
    [](const ::testing::TestParamInfo<KludgeCase>& test) { return test.param.name; });

// The limit counts all subfields of a message together. As the control lines are placed first, a
// message with too many of them loses its names and subject.
TEST_F(JamTest, SubfieldsStopShortOf4000Bytes) {
  test::Post post;
  // Each line takes 8 + 100 bytes: 37 of them make 3996 bytes, the 38th would reach 4104 and
  // is dropped, and so are the names and the subject, which would pass 3999 as well.
  for (int i = 0; i < 38; ++i)
    post.controlLines.push_back("\x01X" + std::string(99, static_cast<char>('a' + i % 26)));
  post.to = "abc";  // 8 + 3 would bring 3996 to 4007
  ASSERT_EQ(Post(post), 0);
  readers::JamMessage m = OnlyMessage();
  EXPECT_EQ(m.subfields.size(), 37u);
  EXPECT_EQ(m.subfieldLength, 3996u);
  EXPECT_FALSE(m.Find(readers::kJamReceiverName));
}

// The addresses follow the names, destination before origin. A point of 0 is left out, so the
// origin reads 2:280/1 while the destination keeps its .5.
TEST_F(JamTest, NetmailAddressesBecomeSubfields) {
  test::Post post;
  post.kind = MailKind::kNetmail;
  post.orig = {2, 280, 1, 0};
  post.dest = {2, 280, 2, 5};
  post.from = post.subject = "";
  post.to = "Sysop";
  ASSERT_EQ(Post(post), 0);
  readers::JamMessage m = OnlyMessage();
  ASSERT_EQ(m.subfields.size(), 3u);
  EXPECT_EQ(m.subfields[0].id, readers::kJamReceiverName);
  EXPECT_EQ(m.subfields[1].id, readers::kJamDestAddress);
  EXPECT_EQ(m.subfields[1].data, "2:280/2.5");
  EXPECT_EQ(m.subfields[2].id, readers::kJamOrigAddress);
  EXPECT_EQ(m.subfields[2].data, "2:280/1");
  EXPECT_EQ(m.attributes, readers::kJamTypeNet | readers::kJamLocal);
}

// A point other than 0 is enough for the address to count as set, even with zone, net and node all
// 0.
TEST_F(JamTest, AddressWithOnlyAPointIsWritten) {
  test::Post post;
  post.orig = {0, 0, 0, 3};
  ASSERT_EQ(Post(post), 0);
  EXPECT_EQ(OnlyMessage().origAddress(), "0:0/0.3");
}

struct JamAttrCase {
  const char* name;
  MailKind kind;
  bool isPrivate;
  bool fileAttach;
  uint32_t attributes;
};
void PrintTo(const JamAttrCase& c, std::ostream* out) { *out << c.name; }

class JamAttributes : public JamTest, public ::testing::WithParamInterface<JamAttrCase> {};

// The attributes are compared as a whole, so a stray bit fails the test as surely as a missing
// one.
TEST_P(JamAttributes, TypeBitAndFlags) {
  const JamAttrCase& c = GetParam();
  test::Post post;
  post.kind = c.kind;
  post.isPrivate = c.isPrivate;
  post.fileAttach = c.fileAttach;
  post.exportPending = true;  // JAM ignores it: the type bit tells the tosser
  ASSERT_EQ(Post(post), 0);
  EXPECT_EQ(OnlyMessage().attributes, c.attributes);
}

// The last case adds up as 0x02000000 for netmail, 0x2000 for the attached file, 0x4 for private
// and 0x1 for local.
INSTANTIATE_TEST_SUITE_P(
    Cases, JamAttributes,
    ::testing::Values(JamAttrCase{"Local", MailKind::kLocal, false, false, 0x00800001},
                      JamAttrCase{"Echomail", MailKind::kEchomail, false, false, 0x01000001},
                      JamAttrCase{"Netmail", MailKind::kNetmail, false, false, 0x02000001},
                      JamAttrCase{"PrivateAttach", MailKind::kNetmail, true, true, 0x02002005}),
    [](const ::testing::TestParamInfo<JamAttrCase>& test) { return test.param.name; });

TEST_F(JamTest, DateWrittenFromTheHeaderStrings) {
  struct Case {
    std::string date, time;
    uint32_t expected;
  };
  // The dates are month-day-year with two digits for the year, so the cases cover both centuries:
  // 12 means 2012 and 85 means 1985.
  for (const Case& c : {Case{"07-01-12", "00:00", 1341100800u},    // 2012
                        Case{"12-31-85", "23:59:30", 504921540u},  // 1985; seconds dropped
                        Case{"03-05-94", "13:45", kPosted}}) {
    // Starts each round with a fresh base, because OnlyMessage expects exactly one message.
    MakeEmptyJamBase(Base());
    test::Post post;
    post.date = c.date;
    post.time = c.time;
    ASSERT_EQ(Post(post), 0);
    EXPECT_EQ(OnlyMessage().dateWritten, c.expected) << c.date << " " << c.time;
  }
}

TEST_F(JamTest, BeginMessageDefaultsToNow) {
  // Saves through the area directly, not through the posting helper, so that no date is filled in
  // on the way.
  std::unique_ptr<MessageArea> area = OpenArea(JamId(Base()));
  ASSERT_TRUE(area);
  ASSERT_EQ(area->SaveMessage(Message{}), 0);
  ASSERT_TRUE(CloseArea(std::move(area)));
  readers::JamMessage m = OnlyMessage();
  EXPECT_EQ(m.dateWritten, kNow - 6);  // minutes only
  EXPECT_TRUE(m.subfields.empty());
  EXPECT_EQ(m.textLength, 0u);
}

// A number is the base number plus the position in the index, here 100, 101 and 102. The
// modification counter starts at 1 and rises once with each save, which makes 4.
TEST_F(JamTest, MessageNumbersFollowTheBaseNumberAndTheIndex) {
  MakeEmptyJamBase(Base(), 100);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Post(test::Post{}), 0);
  readers::JamBase base = readers::ReadJamBase(Base());
  ASSERT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(base.messages[i].number, 100 + i);
  EXPECT_EQ(base.header.activeMsgs, 3u);
  EXPECT_EQ(base.header.modCounter, 4u);
}

TEST_F(JamTest, LongTextGoesThroughATemporaryFileInTheCurrentDirectory) {
  fs::path work = tmp_.path() / "work";
  fs::create_directory(work);
  // The temporary file is created in the current directory. An otherwise empty one lets the checks
  // below notice any file left behind.
  ScopedCwd cwd(work);
  std::string text;
  for (int i = 0; i < 10000; ++i) text += static_cast<char>('a' + i % 26);
  // The text of the message being built, as the area builds it at the save.
  {
    kivo::JamText building;
    std::vector<uintmax_t> spillSizes;
    for (size_t i = 0; i < text.size(); ++i) {
      building.Append(text[i]);
      // The index starts at 0, so these are the moments just after the 4001st and the 8001st
      // character were added.
      if (i == 4000 || i == 8000) {
        ASSERT_FALSE(building.spillName().empty());
        fs::path spill = work / building.spillName();
        ASSERT_TRUE(fs::exists(spill));
        spillSizes.push_back(fs::file_size(spill));
      }
    }
    // Moved twice: 4000 characters at the 4001st, 8000 at the 8001st.
    EXPECT_EQ(spillSizes, (std::vector<uintmax_t>{4000, 8000}));
  }
  EXPECT_TRUE(fs::is_empty(work)) << "the temporary file outlived its text";

  std::unique_ptr<JamArea> area = std::make_unique<JamArea>();
  area->SetLocation(Base().string());
  ASSERT_EQ(area->OpenBase(), 0);
  Message message;
  message.text.AddText(text);
  message.to = "All";
  ASSERT_EQ(area->SaveMessage(message), 0);
  EXPECT_TRUE(fs::is_empty(work)) << "the temporary file was left behind";
  ASSERT_EQ(area->CloseBase(), 0);

  readers::JamMessage m = OnlyMessage();
  // The 10000 characters end in an open line, so CR LF is added to them.
  EXPECT_EQ(m.textLength, 10002u);
  EXPECT_EQ(m.text, text + "\r\n");
}

TEST_F(JamTest, TemporaryFileGoesWithTheMessageThatIsNotSaved) {
  fs::path work = tmp_.path() / "work";
  fs::create_directory(work);
  ScopedCwd cwd(work);
  {
    kivo::JamText building;
    // 5000 characters pass the 4000 held in memory, so the temporary file must exist by now.
    for (char c : std::string(5000, 'x')) building.Append(c);
    EXPECT_FALSE(fs::is_empty(work));
    building.Reset();  // a new message discards the old text
    EXPECT_TRUE(fs::is_empty(work));
    for (char c : std::string(5000, 'x')) building.Append(c);
  }
  EXPECT_TRUE(fs::is_empty(work)) << "the end of the text left the temporary file behind";
  // A save that is refused removes its temporary file as well.
  std::unique_ptr<MessageArea> area = OpenArea(JamId(Base()));
  ASSERT_TRUE(area);
  Message message;
  message.text.AddText(std::string(5000, 'x'));
  {
    // Every lock attempt fails until the block ends. The error must not be ENOLCK, which the save
    // takes for a file system without locks and ignores. The block ends before the area is closed,
    // so the close runs without the fault.
    ScopedFileFault fault(FileOp::kLock, 1, EIO, kFaultForever);
    EXPECT_NE(area->SaveMessage(message), 0);
  }
  EXPECT_TRUE(fs::is_empty(work)) << "the refused save left the temporary file behind";
  ASSERT_TRUE(CloseArea(std::move(area)));
}

TEST_F(JamTest, TemporaryFileThatCannotBeCreatedRefusesTheSave) {
  fs::path work = tmp_.path() / "no-such-directory";
  // Opened before the current directory is taken away, so that only the save can fail.
  std::unique_ptr<MessageArea> area = OpenArea(JamId(Base()));
  ASSERT_TRUE(area);
  {
    fs::create_directory(work);
    ScopedCwd cwd(work);
    fs::remove(work);  // the current directory is gone: nothing can be created in it
    Message message;
    // Long enough to need the temporary file; a text of up to 4000 characters would never try to
    // create one.
    message.text.AddText(std::string(4500, 'y'));
    EXPECT_NE(area->SaveMessage(message), 0);
  }
  ASSERT_TRUE(CloseArea(std::move(area)));
  readers::JamBase base = readers::ReadJamBase(Base());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_TRUE(base.messages.empty()) << "a truncated text was posted";
}

// One missing file of the base is enough to refuse it, with the same code as when none of them
// exists. The directory must stay empty, since opening may not create a base.
TEST_F(JamTest, MissingBaseIsNotOpenedAndNotCreated) {
  fs::path dir = tmp_.path() / "empty";
  fs::create_directory(dir);
  uint16_t openCode = 0;
  EXPECT_FALSE(OpenArea(JamId(dir / "nobase"), &openCode));
  EXPECT_EQ(openCode, 2);
  EXPECT_TRUE(fs::is_empty(dir));

  fs::remove(Base().string() + ".jdx");
  EXPECT_FALSE(OpenArea(JamId(Base()), &openCode));
  EXPECT_EQ(openCode, 2);
}

// The three contents are an empty file, one of full size without the signature, and one with the
// signature but only 4 bytes long. They answer 30 instead of the 2 for a missing file, and the
// refused file must keep its bytes.
TEST_F(JamTest, HeaderFileThatIsNoJamBaseIsNotOpened) {
  for (std::vector<uint8_t> jhr : {std::vector<uint8_t>{}, std::vector<uint8_t>(1024, 0),
                                   std::vector<uint8_t>{'J', 'A', 'M', 0}}) {
    WriteFileBytes(Base().string() + ".jhr", jhr);
    uint16_t openCode = 0;
    EXPECT_FALSE(OpenArea(JamId(Base()), &openCode));
    EXPECT_EQ(openCode, 30);
    EXPECT_EQ(File(".jhr"), jhr);
  }
}

// Fields that are too long are shortened, and the message is still saved. Names keep 65 characters
// and the subject 100; the sender, with 66, is just one over the limit.
TEST_F(JamTest, FieldsAreCut) {
  test::Post post;
  post.to = std::string(70, 'T');
  post.from = std::string(66, 'F');
  post.subject = std::string(120, 'S');
  ASSERT_EQ(Post(post), 0);
  readers::JamMessage m = OnlyMessage();
  EXPECT_EQ(m.to(), std::string(65, 'T'));
  EXPECT_EQ(m.from(), std::string(65, 'F'));
  EXPECT_EQ(m.subject(), std::string(100, 'S'));
}

}  // namespace
}  // namespace kivo::test
