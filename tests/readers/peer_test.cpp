// The readers against bases that the real peers make, and the peer harness itself: crashmail
// creates and tosses into a JAM base, jamnntpd serves it and stores a post, crashmail
// exports that post into a packet.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fido_packet.h"
#include "tests/support/nntp_client.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

using readers::JamBase;
using readers::JamCrcOf;
using readers::JamMessage;
using readers::ReadJamBase;

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The fixture registers the area in its constructor, so every test starts with TEST.ECHO known to
// crashmail but with no base made yet. A test has to call ScanArea or TossIntoNewBase before it
// reads base_.
class PeerTest : public ::testing::Test {
 protected:
  PeerTest() { crashmail_.AddArea("TEST.ECHO", base_); }
  // GoogleTest does not run a test's body after a fatal failure or a skip in SetUp, so no body has
  // to check for the peer programs. MissingPeersFail() picks which of the two a missing program
  // causes.
  void SetUp() override {
    if (auto why = peers_.WhyMissing(needs_); !why.empty()) {
      if (MissingPeersFail()) FAIL() << why;
      GTEST_SKIP() << why;
    }
  }

  // A crashmail-made base "echo" holding the tossed messages, lower-case file names.
  void TossIntoNewBase(const std::vector<CrashwriteMessage>& messages) {
    // The scan comes first because it makes the empty base that the toss then fills. A failed
    // ASSERT in here leaves only this helper, not the test that called it, so that test goes on to
    // its own checks.
    ProgramResult scan = crashmail_.ScanArea("TEST.ECHO");
    ASSERT_EQ(scan.exitCode, 0) << scan.output;
    for (const CrashwriteMessage& m : messages) {
      ProgramResult w = crashmail_.WritePacket(m);
      ASSERT_EQ(w.exitCode, 0) << w.output;
    }
    ProgramResult toss = crashmail_.Toss();
    ASSERT_EQ(toss.exitCode, 0) << toss.output;
  }

  // A derived fixture changes this in its constructor. That is early enough, because SetUp reads
  // it only after all constructors have run.
  int needs_ = kNeedCrashmail;
  PeerPrograms peers_ = PeerPrograms::Find();
  // The order of these members matters, since they are initialized as declared: base_ is built
  // from dir_, and crashmail_ from peers_ and dir_. Destruction runs the other way, so dir_
  // outlives the runner that was given a path inside it.
  TempDir dir_;
  std::filesystem::path base_ = dir_ / "echo";
  CrashmailRunner crashmail_{peers_, dir_ / "crashmail"};
};

TEST_F(PeerTest, CrashmailCreatesBaseThatReadsEmpty) {
  ProgramResult scan = crashmail_.ScanArea("TEST.ECHO");
  ASSERT_EQ(scan.exitCode, 0) << scan.output;
  JamBase base = ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.headerFile.filename(), "echo.jhr");
  EXPECT_EQ(base.lastReadFile.filename(), "echo.jlr");
  // A base without messages is its fixed 1024-byte header and nothing more, and the text file is
  // empty. Numbering starts at baseMsgNum 1, which is why the first tossed message is expected as
  // number 1 in the next test.
  EXPECT_EQ(base.headerFileSize, 1024u);
  EXPECT_EQ(base.textFileSize, 0u);
  EXPECT_EQ(base.header.baseMsgNum, 1u);
  EXPECT_EQ(base.header.modCounter, 1u);
  EXPECT_EQ(base.header.activeMsgs, 0u);
  EXPECT_EQ(base.header.passwordCrc, 0xFFFFFFFFu);
  EXPECT_TRUE(base.messages.empty());
}

TEST_F(PeerTest, TossedMessagesReadWhole) {
  CrashwriteMessage first;
  first.fromName = "Alice Sender";
  first.toName = "Bob Receiver";
  first.subject = "First subject";
  first.area = "TEST.ECHO";
  // The space after \x82 ends the hex escape; a hex digit there would be taken into it. The byte
  // must come out of the base unchanged, as the text check below expects the same \x82.
  first.text = "Line one\nLine two with \x82 in code page 437\n";
  // The copy keeps the area, so this message goes to the echo base as well. The netmail below
  // starts from a fresh object and sets no area, which sends it to the netmail base instead.
  CrashwriteMessage second = first;
  second.fromName = "Carol";
  second.toName = "All";
  second.subject = "Second";
  second.text = "Only line\n";
  CrashwriteMessage netmail;
  netmail.fromName = "Dave";
  netmail.toName = "Test Sysop";
  netmail.subject = "Private";
  netmail.text = "For your eyes\n";
  TossIntoNewBase({first, second, netmail});

  JamBase base = ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  // Three messages were tossed but only two belong here. The check is an ASSERT because the lines
  // below index messages[0] and messages[1].
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_EQ(base.header.activeMsgs, 2u);
  const JamMessage& a = base.messages[0];
  EXPECT_EQ(a.number, 1u);
  EXPECT_EQ(a.from(), "Alice Sender");
  EXPECT_EQ(a.to(), "Bob Receiver");
  // The index holds the CRC of the lower-case name although the message itself keeps "Bob
  // Receiver", so a lookup by CRC has to lower the name first.
  EXPECT_EQ(base.index[0].toCrc, JamCrcOf("bob receiver"));
  EXPECT_EQ(a.subject(), "First subject");
  EXPECT_EQ(a.origAddress(), "2:280/2");
  EXPECT_TRUE(a.msgId().rfind("2:280/2.0 ", 0) == 0) << a.msgId();
  EXPECT_EQ(a.msgIdCrc, JamCrcOf(a.msgId()));
  EXPECT_EQ(a.All(readers::kJamPath), std::vector<std::string>{"280/1"});
  EXPECT_TRUE(a.attributes & readers::kJamTypeEcho);
  // The line feeds given to crashwrite are stored as carriage returns, so every text expected from
  // a base is written with \r.
  EXPECT_TRUE(Contains(a.text, "Line one\rLine two with \x82 in code page 437\r")) << a.text;
  EXPECT_TRUE(Contains(a.text, " * Origin: Peer test (2:280/2.0)")) << a.text;
  EXPECT_EQ(a.text.size(), a.textLength);
  const JamMessage& b = base.messages[1];
  EXPECT_EQ(b.number, 2u);
  EXPECT_EQ(b.from(), "Carol");
  EXPECT_EQ(b.subject(), "Second");
  // The second text starts exactly where the first one ends: the texts lie in the text file in
  // toss order with no gap between them.
  EXPECT_EQ(b.textOffset, a.textOffset + a.textLength);
  EXPECT_TRUE(Contains(b.text, "Only line\r"));

  JamBase net = ReadJamBase(crashmail_.netmailBase());
  EXPECT_TRUE(net.consistent()) << net.ProblemsText();
  ASSERT_EQ(net.messages.size(), 1u);
  const JamMessage& n = net.messages[0];
  EXPECT_EQ(n.to(), "Test Sysop");
  EXPECT_EQ(n.subject(), "Private");
  EXPECT_EQ(n.origAddress(), "2:280/2");
  EXPECT_EQ(n.destAddress(), "2:280/1");
  EXPECT_TRUE(n.attributes & readers::kJamTypeNet);
  EXPECT_TRUE(Contains(n.text, "For your eyes\r"));
}

// Tests that also need the news server use this fixture; it only widens needs_, and the inherited
// SetUp does the check.
class JamnntpdTest : public PeerTest {
 protected:
  JamnntpdTest() { needs_ = kNeedCrashmail | kNeedJamnntpd; }
};

TEST_F(JamnntpdTest, ServesCrashmailBaseStoresPostAndCrashmailExportsIt) {
  CrashwriteMessage tossed;
  tossed.fromName = "Alice Sender";
  tossed.subject = "Served";
  tossed.area = "TEST.ECHO";
  tossed.text = "Body line one\nBody line two\n";
  TossIntoNewBase({tossed});

  {
    // The inner block ends the client and then the server before the base is read again below, so
    // neither crashmail nor the reader works on it while the server object still exists.
    JamNntpServer server(peers_, dir_ / "nntp", {{"TEST.ECHO", base_}});
    NntpClient client(server.port());
    NntpClient::Response group = client.Group("TEST.ECHO");
    ASSERT_EQ(group.code, 211) << group.line;
    // The three numbers after 211 are the article count, the first and the last number. With one
    // tossed message all are 1. A result of 0 from rfind with start 0 means the line begins with
    // this text.
    EXPECT_EQ(group.line.rfind("211 1 1 1 ", 0), 0u) << group.line;

    NntpClient::Response article = client.Article(1);
    ASSERT_EQ(article.code, 220) << article.line << "\n" << server.Log();
    auto has = [&](const std::string& line) {
      return std::find(article.lines.begin(), article.lines.end(), line) != article.lines.end();
    };
    EXPECT_TRUE(has("Subject: Served"));
    EXPECT_TRUE(has("Body line one"));
    EXPECT_TRUE(has("Body line two"));

    // The post has no To line, so the stored message must be addressed to "All". It becomes
    // article 2, after the tossed message.
    NntpClient::Response post = client.Post(
        "From: Nina Poster <nina@example.org>\nNewsgroups: TEST.ECHO\nSubject: Posted\n\n"
        "Posted line one\nPosted line two\n");
    ASSERT_EQ(post.code, 240) << post.line << "\n" << server.Log();
    NntpClient::Response body = client.Body(2);
    ASSERT_EQ(body.code, 222) << body.line;
    EXPECT_EQ(body.lines.at(0), "Posted line one");
    client.Quit();
  }

  JamBase base = ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 2u);
  const JamMessage& posted = base.messages[1];
  EXPECT_EQ(posted.number, 2u);
  EXPECT_EQ(posted.from(), "Nina Poster");
  EXPECT_EQ(posted.to(), "All");
  EXPECT_EQ(posted.subject(), "Posted");
  // Masking both bits and comparing with kJamLocal checks two things at once: Local is set and
  // Sent is clear. The export below depends on exactly this state.
  EXPECT_EQ(posted.attributes & (readers::kJamLocal | readers::kJamSent), readers::kJamLocal);
  EXPECT_FALSE(posted.msgId().empty());
  EXPECT_EQ(posted.msgIdCrc, JamCrcOf(posted.msgId()));
  EXPECT_FALSE(posted.pid().empty());
  EXPECT_TRUE(Contains(posted.text, "Posted line one\rPosted line two\r")) << posted.text;

  // The post is Local and not Sent: crashmail exports it to the link and marks it sent.
  ProgramResult scan = crashmail_.ScanArea("TEST.ECHO");
  ASSERT_EQ(scan.exitCode, 0) << scan.output;
  std::vector<std::filesystem::path> packets = crashmail_.OutboundPackets();
  ASSERT_EQ(packets.size(), 1u) << scan.output;
  Packet pkt = ReadPacket(packets[0]);
  EXPECT_EQ(pkt.error, "");
  EXPECT_EQ(pkt.destZone, 2);
  EXPECT_EQ(pkt.destNet, 280);
  EXPECT_EQ(pkt.destNode, 2);
  // The base holds two messages, but only the post goes out; the tossed one must not be sent back
  // to the link it came from.
  ASSERT_EQ(pkt.messages.size(), 1u);
  const PacketMessage& exported = pkt.messages[0];
  EXPECT_EQ(exported.from, "Nina Poster");
  EXPECT_EQ(exported.to, "All");
  EXPECT_EQ(exported.subject, "Posted");
  EXPECT_EQ(exported.area(), "TEST.ECHO");
  std::vector<std::string> lines = exported.bodyLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Posted line one");
  EXPECT_EQ(lines[1], "Posted line two");
  std::vector<std::string> kludges = exported.kludges();
  // The exported MSGID must be the one jamnntpd stored, so the message keeps its identity on the
  // way out.
  EXPECT_TRUE(std::find(kludges.begin(), kludges.end(), "MSGID: " + posted.msgId()) !=
              kludges.end());

  JamBase after = ReadJamBase(base_);
  EXPECT_TRUE(after.consistent()) << after.ProblemsText();
  ASSERT_EQ(after.messages.size(), 2u);
  EXPECT_TRUE(after.messages[1].attributes & readers::kJamSent);
}

// A damaged packet gives an error and the messages before the damage, never a crash.
TEST_F(PeerTest, PacketParserSurvivesEveryTruncation) {
  CrashwriteMessage m;
  m.area = "TEST.ECHO";
  m.text = "Text\n";
  ProgramResult w = crashmail_.WritePacket(m);
  ASSERT_EQ(w.exitCode, 0) << w.output;
  std::vector<std::filesystem::path> written;
  for (const auto& e : std::filesystem::directory_iterator(crashmail_.inbound())) {
    written.push_back(e.path());
  }
  ASSERT_EQ(written.size(), 1u);
  std::vector<uint8_t> whole = ReadFileBytes(written[0]);
  // The whole packet has to parse without error first. Otherwise the loop below would prove
  // nothing, as each cut could fail for the same reason as the whole.
  Packet full = ParsePacket(whole);
  ASSERT_EQ(full.error, "");
  ASSERT_EQ(full.messages.size(), 1u);
  EXPECT_EQ(full.messages[0].subject, "Test");
  EXPECT_EQ(full.messages[0].bodyLines().at(0), "Text");
  // The loop starts with an empty packet and stops one byte short of the full length, which is the
  // one length that must parse. Each cut is copied into a vector of exactly len bytes, so the
  // bytes behind the cut are not there to be read.
  for (size_t len = 0; len < whole.size(); ++len) {
    Packet cut = ParsePacket(std::vector<uint8_t>(whole.begin(), whole.begin() + len));
    EXPECT_NE(cut.error, "") << "cut to " << len;
  }
}

}  // namespace
}  // namespace kivo::test
