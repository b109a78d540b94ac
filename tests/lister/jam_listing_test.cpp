// kivomsg on JAM bases written by the project's writer: the list and the full view against
// the test-side reader, the forms of the area, removed and damaged index records, and the
// errors of a base that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lister/lister_fixture.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bbs.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a JAM base with two messages: 1 is echomail with control lines and a fixed date,
// 2 is private netmail with an attached file. The reader's copy in jam_ is taken once in SetUp, so
// it keeps the original offsets and texts when a test changes the files.
class JamListing : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp_ / "jam");
    MakeEmptyJamBase(base_);  // lower-case names, as a tosser makes them

    Post echo;
    echo.kind = MailKind::kEchomail;
    echo.from = "Mike Harbour";
    echo.to = "All";
    echo.subject = "Harbour news";
    // The header keeps these as subfields apart from the text; the view with kludges must turn
    // them back into control lines.
    echo.controlLines = {"\x01MSGID: 2:280/1 0badcafe", "\x01PID: KIVO v1.31+", "\x01TZUTC: 0100",
                         "\x01PATH: 280/1"};
    echo.lines = {"Line one", "Line two with \x84", "--- KIVO v1.31+"};
    // Month, day and year: the list shows this date as 1994-03-05.
    echo.date = "03-05-94";
    echo.time = "13:45:10";
    echo.orig = {2, 280, 1, 0};
    ASSERT_EQ(PostToArea(JamId(base_), echo), 0);

    Post netmail;
    netmail.kind = MailKind::kNetmail;
    netmail.from = "Kivo";
    netmail.to = "Jane Doe";
    netmail.subject = "C:\\FILES\\HARBOUR.ZIP";
    netmail.isPrivate = true;
    netmail.fileAttach = true;
    netmail.orig = {2, 280, 1, 0};
    // Unlike the sender's, this address has a point, so it must be shown in full as 2:280/2.3.
    netmail.dest = {2, 280, 2, 3};
    netmail.lines = {"Your file is attached."};
    ASSERT_EQ(PostToArea(JamId(base_), netmail), 0);

    jam_ = readers::ReadJamBase(base_);
    ASSERT_TRUE(jam_.consistent()) << jam_.ProblemsText();
    ASSERT_EQ(jam_.messages.size(), 2u);
  }

  TempDir tmp_;
  // Path without an extension; the .jhr, .jdx and .jdt files of the base are named from it. It is
  // built from tmp_, which therefore has to be declared first.
  fs::path base_ = tmp_ / "jam" / "general";
  readers::JamBase jam_;
};

TEST_F(JamListing, ListAgreesWithTheReader) {
  const ListerRun run = RunKivomsg({base_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const ListedRows list = ParseList(run.out);
  EXPECT_EQ(list.title, "the JAM base " + base_.string() + ": 2 messages");
  ASSERT_EQ(list.rows.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const readers::JamMessage& m = jam_.messages[i];
    EXPECT_EQ(list.rows[i].at("Num"), std::to_string(m.number));
    EXPECT_EQ(list.rows[i].at("From"), m.from());
    EXPECT_EQ(list.rows[i].at("To"), m.to());
    EXPECT_EQ(list.rows[i].at("Subject"), m.subject());
  }
  // The message was posted with 13:45:10 and is expected back with the seconds at zero.
  EXPECT_EQ(list.rows[0].at("Date"), "1994-03-05 13:45:00");
  EXPECT_EQ(list.rows[0].at("Attributes"), "Loc TEcho");
  EXPECT_EQ(list.rows[1].at("Attributes"), "Loc Pvt Att TNet");
}

TEST_F(JamListing, FullViewShowsAddressesKludgeSubfieldsAndText) {
  const ListerRun plain = RunKivomsg({base_.string(), "1", "2"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  const std::vector<ShownMessage> shown = ParseShown(plain.out);
  ASSERT_EQ(shown.size(), 2u) << plain.out;
  const readers::JamMessage& echo = jam_.messages[0];
  EXPECT_EQ(shown[0].headline, "Message 1");
  EXPECT_EQ(shown[0].fields.at("From"), "Mike Harbour (" + echo.origAddress() + ")");
  EXPECT_EQ(shown[0].fields.at("To"), "All");
  EXPECT_EQ(shown[0].fields.at("Attributes"), "Local TypeEcho");
  std::vector<std::string> text = CrLines(echo.text);
  // The reader returns the stored bytes, so the one line with a character beyond ASCII has to be
  // converted before the comparison. Index 1 is the second line posted in SetUp.
  text[1] = "Line two with \xC3\xA4";  // code page 437 0x84 in UTF-8
  EXPECT_EQ(shown[0].body, text);

  const readers::JamMessage& net = jam_.messages[1];
  EXPECT_EQ(shown[1].fields.at("From"), "Kivo (2:280/1)");
  EXPECT_EQ(shown[1].fields.at("To"), "Jane Doe (" + net.destAddress() + ")");
  EXPECT_EQ(net.destAddress(), "2:280/2.3");
  EXPECT_EQ(shown[1].fields.at("Subject"), net.subject());
  EXPECT_EQ(shown[1].body, CrLines(net.text));

  // With the kludges, the subfields come first as the control lines a packet carries.
  const ListerRun kludges = RunKivomsg({"--kludges", base_.string(), "1"});
  ASSERT_EQ(kludges.exitCode, 0) << kludges.err;
  // Lists the control lines in the order the view must print them: MSGID, PID, the other kludges,
  // then PATH.
  std::vector<std::string> expected = {"^AMSGID: " + echo.msgId(), "^APID: " + echo.pid()};
  for (const std::string& k : echo.kludges()) expected.push_back("^A" + k);
  for (const std::string& p : echo.All(readers::kJamPath)) expected.push_back("^APATH: " + p);
  const std::vector<std::string> body = ParseShown(kludges.out).at(0).body;
  // Has to be an ASSERT: with a shorter body, the iterator range below would run past its end.
  ASSERT_GE(body.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + expected.size()), expected);
  // Literal values make sure the expected list, which comes from the reader, really holds what
  // SetUp posted.
  EXPECT_EQ(expected[0], "^AMSGID: 2:280/1 0badcafe");
  EXPECT_EQ(expected[2], "^ATZUTC: 0100");
  EXPECT_EQ(expected[3], "^APATH: 280/1");
}

TEST_F(JamListing, EveryFormOfTheAreaFindsTheBase) {
  const std::string expected = RunKivomsg({base_.string()}).out;
  // D: stands for the directory of the base, so D:\general.jdt names one of its files.
  ScopedEnv drives("KIVO_DRIVES", "D=" + (tmp_ / "jam").string());
  // The forms are the J prefix, the name of one of the files with its extension in either case,
  // the base name in another case, and DOS paths with and without the prefix. Each must find the
  // same two messages.
  for (const std::string& area : {"J" + base_.string(), base_.string() + ".jhr",
                                  base_.string() + ".JDX", (tmp_ / "jam" / "GENERAL").string(),
                                  std::string("JD:\\GENERAL"), std::string("D:\\general.jdt")}) {
    SCOPED_TRACE(area);
    const ListerRun run = RunKivomsg({area});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ParseList(run.out).rows.size(), 2u) << run.out;
  }
  // The J prefix must not show anywhere in the output, the title included.
  EXPECT_EQ(RunKivomsg({"J" + base_.string()}).out, expected);
}

TEST_F(JamListing, RemovedAndBrokenIndexRecordsAreSkippedWithAWarningForTheBroken) {
  std::vector<uint8_t> index = ReadFileBytes(base_.string() + ".jdx");
  // Two records of 8 bytes, one for each message; the offsets used below depend on this.
  ASSERT_EQ(index.size(), 16u);
  // Record 0 removed (both words 0xFFFFFFFF), record 1 pointing past the end of .jhr.
  std::fill(index.begin(), index.begin() + 8, 0xFF);
  // Bytes 12 to 15 are the second word of record 1, its offset into .jhr, with the lowest byte
  // first: 00 00 10 00 is 0x00100000, the 1048576 in the expected warning.
  index[12] = 0x00;
  index[13] = 0x00;
  index[14] = 0x10;
  index[15] = 0x00;
  std::vector<uint8_t> withPartial = index;
  // One byte too many makes 17, which is two whole records and a remainder of 1.
  withPartial.push_back(0);
  WriteFileBytes(base_.string() + ".jdx", withPartial);

  const ListerRun run = RunKivomsg({base_.string()});
  // The broken record and the stray byte cause the exit code; the removed record alone is a normal
  // state and gives no warning.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ParseList(run.out).rows.size(), 0u);
  const std::string jhr = base_.string() + ".jhr";
  EXPECT_NE(run.err.find(jhr + ": index record 1 points at offset 1048576, outside the file's"),
            std::string::npos)
      << run.err;
  EXPECT_NE(
      run.err.find(base_.string() + ".jdx: the last 1 bytes are no whole 8-byte index record"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("index record 0"), std::string::npos) << "a removed message is no fault";
}

TEST_F(JamListing, TextPastTheEndOfTheTextFileIsShownAsFarAsItGoes) {
  const readers::JamMessage& net = jam_.messages[1];
  // Keeps four bytes of message 2's text, the "Your" of "Your file is attached."; the rest is cut
  // off.
  fs::resize_file(base_.string() + ".jdt", net.textOffset + 4);
  const ListerRun run = RunKivomsg({base_.string(), "2"});
  EXPECT_EQ(run.exitCode, 1);
  // The part that can still be read is shown, and the exit code and the warning tell that it is
  // incomplete.
  EXPECT_EQ(ParseShown(run.out).at(0).body, std::vector<std::string>{"Your"});
  EXPECT_NE(run.err.find(base_.string() + ".jdt: the text of message 2"), std::string::npos)
      << run.err;
}

TEST_F(JamListing, ABaseThatCannotBeReadIsRefusedWithTheFileAndTheReason) {
  std::vector<uint8_t> header = ReadFileBytes(base_.string() + ".jhr");
  // A JAM header file begins with the letters JAM; changing the first one spoils the signature.
  header[0] = 'X';
  WriteFileBytes(base_.string() + ".jhr", header);
  const ListerRun badSignature = RunKivomsg({base_.string()});
  EXPECT_EQ(badSignature.exitCode, 1);
  EXPECT_NE(badSignature.err.find(base_.string() + ".jhr is no JAM base"), std::string::npos)
      << badSignature.err;

  // The spoiled .jhr stays in place, so this also expects the missing text file to be reported
  // ahead of the bad signature. In the J form the error names the file with an upper-case
  // extension, although the files on disk have lower-case ones.
  fs::remove(base_.string() + ".jdt");
  const ListerRun noText = RunKivomsg({"J" + base_.string()});
  EXPECT_EQ(noText.exitCode, 1);
  EXPECT_NE(noText.err.find("cannot open " + base_.string() + ".JDT: not found"), std::string::npos)
      << noText.err;

  // The J prefix settles the format, so the error names the header file that could not be opened
  // instead of saying that no base was found.
  const ListerRun unknown = RunKivomsg({"J" + (tmp_ / "jam" / "nothing").string()});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(
      unknown.err.find("cannot open " + (tmp_ / "jam" / "nothing").string() + ".JHR: not found"),
      std::string::npos)
      << unknown.err;
}

TEST_F(JamListing, NothingInTheBaseChanges) {
  // Taken of the whole directory before the runs; the list and the full view with kludges and
  // deleted messages must both leave it equal.
  const auto before = SnapshotDir(tmp_ / "jam");
  EXPECT_EQ(RunKivomsg({base_.string()}).exitCode, 0);
  EXPECT_EQ(RunKivomsg({"-akd", base_.string()}).exitCode, 0);
  EXPECT_EQ(SnapshotDir(tmp_ / "jam"), before);
}

}  // namespace
}  // namespace kivo::test
