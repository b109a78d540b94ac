// kivomsg on Hudson bases written by the project's writer: the list and the full view against
// the test-side reader, the board forms of the area, deleted messages, damage, and that
// nothing in the base changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lister/lister_fixture.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh base of three messages, numbered in the order of posting: 1 is private
// mail on board 1, 2 is netmail on board 2 and 3 is echomail on board 1. The reader's copy in
// base_ is taken once in SetUp. Tests that damage the files afterwards still compare with the
// undamaged contents.
class HudsonListing : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_);
    Post welcome;
    welcome.from = "Kivo";
    welcome.to = "Mike Harbour";
    welcome.subject = "New User Report #1";
    welcome.isPrivate = true;
    // The empty line and the leading tab must both come back unchanged in the full view.
    welcome.lines = {"A new user called.", "", "\tName: Jane Doe"};
    ASSERT_EQ(PostToArea(HudsonId(1, dir_), welcome), 0);

    Post netmail;
    netmail.kind = MailKind::kNetmail;
    netmail.from = "Mike Harbour";
    netmail.to = "Jane Doe";
    netmail.subject = "HARBOUR.ZIP";
    // Control lines are posted apart from the text lines, and the view leaves them out unless -k
    // is given.
    netmail.controlLines = {"\x01MSGID: 2:280/1 12345678"};
    netmail.lines = {"Your file."};
    netmail.exportPending = true;
    netmail.fileAttach = true;
    // Zone, net, node and point; a point of 0 is left out when shown, so this reads 2:280/1.
    netmail.orig = {2, 280, 1, 0};
    netmail.dest = {2, 280, 2, 0};
    ASSERT_EQ(PostToArea(HudsonId(2, dir_), netmail), 0);

    Post echo;
    echo.kind = MailKind::kEchomail;
    echo.from = "Mike Harbour";
    echo.to = "All";
    echo.subject = "Caf\x82 opening";  // code page 437: é
    echo.controlLines = {"\x01MSGID: 2:280/1 87654321", "\x01PID: KIVO v1.31+"};
    echo.lines = {"Open at noon.", "--- KIVO v1.31+", " * Origin: Harbour (2:280/1)",
                  "SEEN-BY: 280/1 2"};
    echo.exportPending = true;
    // A fixed date and time, so that the full view can be checked against the literal "12-05-26
    // 10:00".
    echo.date = "12-05-26";
    echo.time = "10:00";
    ASSERT_EQ(PostToArea(HudsonId(1, dir_), echo), 0);

    // The asserts stop a test at once if the writer produced something the reader cannot vouch
    // for, before the lister is run on it.
    base_ = readers::ReadHudsonBase(dir_);
    ASSERT_TRUE(base_.consistent()) << base_.ProblemsText();
    ASSERT_EQ(base_.messages.size(), 3u);
  }

  // Looks in the copy made by SetUp, not in the files, so it also answers for messages a test has
  // since deleted or cut. An unknown number throws, which fails the test with the number in the
  // message.
  const readers::HudsonMessage& ByNumber(uint16_t number) const {
    for (const auto& m : base_.messages) {
      if (m.number == number) return m;
    }
    throw std::runtime_error("no message " + std::to_string(number));
  }

  // Must stay ahead of dir_, whose initializer uses it; members are initialized in the order of
  // declaration.
  TempDir tmp_;
  fs::path dir_ = tmp_ / "msgbase";
  readers::HudsonBase base_;
};

TEST_F(HudsonListing, ListOfTheWholeBaseAgreesWithTheReader) {
  const ListerRun run = RunKivomsg({dir_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const ListedRows list = ParseList(run.out);
  EXPECT_EQ(list.title, "the Hudson base in " + dir_.string() + ": 3 messages");
  ASSERT_EQ(list.rows.size(), 3u) << run.out;
  for (size_t i = 0; i < 3; ++i) {
    // Rows are expected in ascending order of number, so row 0 is message 1.
    const readers::HudsonMessage& m = ByNumber(static_cast<uint16_t>(i + 1));
    const auto& row = list.rows[i];
    EXPECT_EQ(row.at("Num"), std::to_string(m.number));
    EXPECT_EQ(row.at("Board"), std::to_string(m.board));
    EXPECT_EQ(row.at("From"), m.from);
    EXPECT_EQ(row.at("To"), m.to);
    EXPECT_EQ(row.at("Date"), m.date + " " + m.time);
  }
  EXPECT_EQ(list.rows[0].at("Subject"), "New User Report #1");
  EXPECT_EQ(list.rows[2].at("Subject"), "Caf\xC3\xA9 opening");  // shown as UTF-8
  // The list uses short attribute names; the full view spells the same ones out, "Private Local"
  // for this message.
  EXPECT_EQ(list.rows[0].at("Attributes"), "Pvt Loc");
  EXPECT_EQ(list.rows[1].at("Attributes"), "NetX Net Loc Att");
  EXPECT_EQ(list.rows[2].at("Attributes"), "EchoX Loc");
}

TEST_F(HudsonListing, BoardFormsOfTheAreaSelectOneBoard) {
  const ListerRun withBase = RunKivomsg({"H001", "--base", dir_.string()});
  // The directory may be joined to the board number instead of given with --base. The whole output
  // must match, so the slash at the end may not show up in the title.
  const ListerRun appended = RunKivomsg({"H001" + dir_.string() + "/"});
  ASSERT_EQ(withBase.exitCode, 0) << withBase.err;
  EXPECT_EQ(appended.out, withBase.out);
  const ListedRows list = ParseList(withBase.out);
  EXPECT_EQ(list.title, "board 1 of the Hudson base in " + dir_.string() + ": 2 messages");
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].at("Num"), "1");
  EXPECT_EQ(list.rows[1].at("Num"), "3");
  EXPECT_EQ(list.rows[0].count("Board"), 0u) << "one board needs no board column";

  {
    // With no directory given, the board is looked for in the current directory; the lower-case h
    // is accepted too. The block keeps the changed directory away from the checks below.
    ScopedCwd cwd(dir_);
    const ListerRun here = RunKivomsg({"h002"});
    ASSERT_EQ(here.exitCode, 0) << here.err;
    const ListedRows board2 = ParseList(here.out);
    ASSERT_EQ(board2.rows.size(), 1u);
    EXPECT_EQ(board2.rows[0].at("Subject"), "HARBOUR.ZIP");
  }
  {
    ScopedEnv drives("KIVO_DRIVES", "M=" + dir_.string());
    const ListerRun dos = RunKivomsg({"H001M:\\"});
    EXPECT_EQ(dos.exitCode, 0) << dos.err;
    EXPECT_EQ(ParseList(dos.out).rows.size(), 2u);
  }
  // A valid board without messages is no error: the exit code is 0 and the title still gives the
  // count.
  const ListerRun empty = RunKivomsg({"H200", "--base", dir_.string()});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(ParseList(empty.out).rows.size(), 0u);
  EXPECT_NE(empty.out.find(": 0 messages\n"), std::string::npos) << empty.out;
}

TEST_F(HudsonListing, FullViewShowsHeaderAndTextAndKludgesOnRequest) {
  // An open range from 1 covers the whole base, so the messages come out as 1, 2, 3 and shown[i]
  // is message i + 1.
  const ListerRun run = RunKivomsg({dir_.string(), "1-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<ShownMessage> shown = ParseShown(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;

  EXPECT_EQ(shown[0].headline, "Message 1, board 1");
  EXPECT_EQ(shown[0].fields.at("From"), "Kivo");
  EXPECT_EQ(shown[0].fields.at("To"), "Mike Harbour");
  EXPECT_EQ(shown[0].fields.at("Subject"), "New User Report #1");
  EXPECT_EQ(shown[0].fields.at("Date"), ByNumber(1).date + " " + ByNumber(1).time);
  EXPECT_EQ(shown[0].fields.at("Attributes"), "Private Local");
  EXPECT_EQ(shown[0].body, CrLines(ByNumber(1).text));
  EXPECT_EQ(shown[0].body,
            (std::vector<std::string>{"A new user called.", "", "\tName: Jane Doe"}));

  // Netmail shows both addresses behind the names, built from the numbers posted in SetUp.
  EXPECT_EQ(shown[1].fields.at("From"), "Mike Harbour (2:280/1)");
  EXPECT_EQ(shown[1].fields.at("To"), "Jane Doe (2:280/2)");
  EXPECT_EQ(shown[1].fields.at("Attributes"), "NetmailExport Netmail Local FileAttach");
  // The MSGID line is part of this message but is hidden without -k.
  EXPECT_EQ(shown[1].body, std::vector<std::string>{"Your file."});

  EXPECT_EQ(shown[2].fields.at("Date"), "12-05-26 10:00");
  // SEEN-BY is hidden like the lines that start with byte 1, while the tear line and the origin
  // line count as text and stay.
  EXPECT_EQ(shown[2].body, (std::vector<std::string>{"Open at noon.", "--- KIVO v1.31+",
                                                     " * Origin: Harbour (2:280/1)"}));

  const ListerRun kludges = RunKivomsg({"-k", dir_.string(), "3"});
  ASSERT_EQ(kludges.exitCode, 0) << kludges.err;
  const std::vector<ShownMessage> withKludges = ParseShown(kludges.out);
  ASSERT_EQ(withKludges.size(), 1u);
  std::vector<std::string> expected;
  // Rewrites a leading byte 1 as the two characters ^A, as the lister shows it. For an empty line,
  // line[0] is the string's terminating zero, so the line passes through unchanged.
  for (std::string line : CrLines(ByNumber(3).text)) {
    if (line[0] == '\x01') line = "^A" + line.substr(1);
    expected.push_back(line);
  }
  EXPECT_EQ(withKludges[0].body, expected);
  EXPECT_EQ(withKludges[0].body.front(), "^AMSGID: 2:280/1 87654321");
  EXPECT_EQ(withKludges[0].body.back(), "SEEN-BY: 280/1 2");
}

// The same subject that the list shows as UTF-8 must keep its single byte 0x82 here.
TEST_F(HudsonListing, RawModeKeepsCodePage437) {
  const ListerRun run = RunKivomsg({"--raw", dir_.string(), "3"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(ParseShown(run.out).at(0).fields.at("Subject"), "Caf\x82 opening");
}

TEST_F(HudsonListing, DeletedMessagesOnlyWhenAskedFor) {
  // Mark message 1 deleted, as a reader's delete does: the attribute bit of its header.
  std::vector<uint8_t> headers = ReadFileBytes(dir_ / "MSGHDR.BBS");
  // Headers are 187 bytes long and message 1 has the first, so its attribute byte is at offset 24;
  // that of message 2 would be at 187 + 24 = 211.
  headers.at(24) |= readers::kHudsonDeleted;
  WriteFileBytes(dir_ / "MSGHDR.BBS", headers);

  const ListerRun list = RunKivomsg({dir_.string()});
  ASSERT_EQ(list.exitCode, 0);
  ASSERT_EQ(ParseList(list.out).rows.size(), 2u);
  // Message 2 keeps its number although it is now the first row; leaving out a deleted message
  // does not renumber the others.
  EXPECT_EQ(ParseList(list.out).rows[0].at("Num"), "2");

  const ListerRun withDeleted = RunKivomsg({"--deleted", dir_.string()});
  ASSERT_EQ(ParseList(withDeleted.out).rows.size(), 3u);
  EXPECT_EQ(ParseList(withDeleted.out).rows[0].at("Attributes"), "Del Pvt Loc");

  // Asking for a deleted message by its own number is an error. Nothing goes to standard output,
  // and the error names the option that would show it.
  const ListerRun show = RunKivomsg({dir_.string(), "1"});
  EXPECT_EQ(show.exitCode, 1);
  EXPECT_EQ(show.out, "");
  EXPECT_NE(show.err.find("no message 1 in the Hudson base in " + dir_.string() +
                          " (it is deleted; --deleted shows it)"),
            std::string::npos)
      << show.err;
  // A range shows what it finds without complaint.
  const ListerRun range = RunKivomsg({dir_.string(), "1-2"});
  // Only message 2 is left in the range 1-2, and the exit code stays 0.
  EXPECT_EQ(range.exitCode, 0) << range.err;
  EXPECT_EQ(ParseShown(range.out).size(), 1u);
}

TEST_F(HudsonListing, DamageIsNamedAndTheRestStillShown) {
  // A half-written last header and a text file cut inside message 3's blocks.
  std::vector<uint8_t> headers = ReadFileBytes(dir_ / "MSGHDR.BBS");
  // Three headers make 3 * 187 = 561 bytes; with 40 more the file has 601, and the remainder after
  // whole headers is the 40 that the warning names.
  headers.resize(headers.size() + 40, 0);
  WriteFileBytes(dir_ / "MSGHDR.BBS", headers);
  // Refers to the copy in memory, so the start block is still known while the files are being
  // changed.
  const readers::HudsonMessage& third = ByNumber(3);
  // Blocks are 256 bytes and counted from 0, so the file now ends exactly where message 3's text
  // began. Messages 1 and 2 keep all their text.
  fs::resize_file(dir_ / "MSGTXT.BBS", third.startBlock * 256u);

  const ListerRun list = RunKivomsg({dir_.string()});
  // Damage sets the exit code to 1 but does not stop the list: the three whole headers still give
  // three rows.
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_EQ(ParseList(list.out).rows.size(), 3u);
  EXPECT_NE(list.err.find((dir_ / "MSGHDR.BBS").string() +
                          ": the last 40 bytes are no whole 187-byte header"),
            std::string::npos)
      << list.err;

  const ListerRun show = RunKivomsg({dir_.string(), "1-"});
  EXPECT_EQ(show.exitCode, 1);
  const std::vector<ShownMessage> shown = ParseShown(show.out);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].body, CrLines(ByNumber(1).text));
  // The header of message 3 is intact, so the message is still shown, only with an empty body and
  // a warning about its blocks.
  EXPECT_TRUE(shown[2].body.empty());
  EXPECT_NE(show.err.find((dir_ / "MSGTXT.BBS").string() + ": message 3 names text blocks"),
            std::string::npos)
      << show.err;
}

TEST_F(HudsonListing, MissingFilesAndBadAreasAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string error;
  };
  fs::create_directories(tmp_ / "empty");
  // Unset, so that Q: has no mapping even if the environment running the tests defines one.
  ScopedEnv drives("KIVO_DRIVES", std::nullopt);
  // Exit code 1 stands for a base that cannot be opened or found, 64 for a wrong command line. A
  // directory without MSGHDR.BBS and a directory that does not exist give different reasons.
  // Boards 000 and 201 lie just outside the range 001 to 200, and a directory joined to the area
  // may not be combined with --base.
  const std::vector<Case> cases = {
      {{"H001", "--base", (tmp_ / "empty").string()},
       1,
       "cannot open " + (tmp_ / "empty" / "MSGHDR.BBS").string() + ": not found"},
      {{"H001" + (tmp_ / "none").string() + "/"},
       1,
       "cannot open " + (tmp_ / "none").string() + "/MSGHDR.BBS: directory not found"},
      {{"H001Q:\\MSGBASE\\"},
       1,
       "cannot open Q:\\MSGBASE\\MSGHDR.BBS: drive not mapped in KIVO_DRIVES"},
      {{"H000", "--base", dir_.string()}, 64, "H000: Hudson boards are numbered 001 to 200"},
      {{"H201" + dir_.string()}, 64, "H201: Hudson boards are numbered 001 to 200"},
      {{"H001" + dir_.string(), "--base", dir_.string()}, 64, "leave out --base"},
      {{(tmp_ / "empty").string()},
       1,
       "no message base at " + (tmp_ / "empty").string() + ": neither a JAM base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ListerRun run = RunKivomsg(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, "");
    // Only a part of the error is compared, so the text around it may change.
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // The list prints no message text, yet it too is refused when the text file is missing.
  fs::remove(dir_ / "MSGTXT.BBS");
  const ListerRun noText = RunKivomsg({dir_.string()});
  EXPECT_EQ(noText.exitCode, 1);
  EXPECT_NE(noText.err.find("cannot open " + (dir_ / "MSGTXT.BBS").string() + ": not found"),
            std::string::npos)
      << noText.err;
}

TEST_F(HudsonListing, NothingInTheBaseChanges) {
  const auto before = SnapshotDir(dir_);
  // The time is taken as well because rewriting a file with the same bytes would leave its
  // contents equal.
  const auto times = fs::last_write_time(dir_ / "MSGINFO.BBS");
  // Covers the list, the full view of all messages with kludges and deleted ones, and a single
  // message picked by board.
  for (const std::vector<std::string>& args : {std::vector<std::string>{dir_.string()},
                                               {"-akd", dir_.string()},
                                               {"H002", "-b", dir_.string(), "2"}}) {
    EXPECT_EQ(RunKivomsg(args).exitCode, 0);
  }
  EXPECT_EQ(SnapshotDir(dir_), before);
  EXPECT_EQ(fs::last_write_time(dir_ / "MSGINFO.BBS"), times);
}

}  // namespace
}  // namespace kivo::test
