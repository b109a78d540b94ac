// Our JAM writer beside the real peers that share JAM bases: jamnntpd serves what we wrote over
// NNTP, crashmail exports our echomail into a packet, and a message posted through jamnntpd
// between two of ours leaves a base that both sides read whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/message_area.h"
#include "platform/clock.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/fido_packet.h"
#include "tests/support/nntp_client.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Compares whole lines, so the leading space of " * Origin" has to be in `wanted`.
bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The value of header `name` ("Subject") of an article, or empty.
std::string HeaderOf(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines) {
    // The first empty line ends the headers; a body line that looks like "Subject: x" is never
    // taken for one.
    if (line.empty()) break;
    // The size test comes first so that the colon can be looked up in range. The colon keeps
    // "Date" from matching "Date-Other: x". A header with nothing behind its colon fails the size
    // test and reads as empty, like a missing one.
    if (line.size() > name.size() + 1 && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':') {
      size_t start = name.size() + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      return line.substr(start);
    }
  }
  return "";
}

// Splits at the first empty line only; later ones stay in the body. Without any, there is no body.
std::vector<std::string> BodyOf(const std::vector<std::string>& lines) {
  auto blank = std::find(lines.begin(), lines.end(), std::string());
  if (blank == lines.end()) return {};
  return std::vector<std::string>(blank + 1, lines.end());
}

// The echomail message the engine would post.
Post EchoPost(const std::string& subject, const std::vector<std::string>& body) {
  Post post;
  post.kind = MailKind::kEchomail;
  post.exportPending = true;
  // A \x escape takes in every hex digit that follows. M and P are none, so these literals work; a
  // control line starting with A to F would need its literal split behind \x01.
  post.controlLines = {"\x01MSGID: 2:280/1 5e1f0a01", "\x01PID: KIVO v1.31+"};
  post.lines = body;
  // The leading return makes the empty line between body and tear line that the tests below
  // expect.
  post.rawText = "\r--- KIVO v1.31+\r * Origin: Kivo Test BBS (2:280/1)";
  post.from = "Kivo Poster";
  post.to = "Jane Reader";
  post.subject = subject;
  // Month, day, year: this is 2 January 2024.
  post.date = "01-02-24";
  post.time = "03:04:06";
  post.orig = {2, 280, 1, 0};
  return post;
}

// Gives each test its own directory and the peer programs found on this machine. A test calls
// NeedPeers first and returns at once when it answers false.
class PeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    peers_ = PeerPrograms::Find();
    // A path without extension; only its parent directory is made here, because one test needs the
    // base itself to be missing. The name is lower case, as the file name check of the crashmail
    // test requires.
    base_ = tmp_.path() / "bases" / "kivotest";
    fs::create_directories(base_.parent_path());
  }
  // True when the peers of `needs` are there; otherwise skips the test, or fails it in CI.
  bool NeedPeers(int needs) {
    const std::string why = peers_.WhyMissing(needs);
    if (why.empty()) return true;
    if (MissingPeersFail()) {
      ADD_FAILURE() << why;
    } else {
      // GTEST_SKIP contains a return without a value, which would not compile in a function
      // returning bool. The lambda takes that return, so control goes on to the `return false`
      // below and the caller has to leave the test itself.
      [&] { GTEST_SKIP() << why; }();
    }
    return false;
  }

  TempDir tmp_;
  PeerPrograms peers_;
  fs::path base_;
};

TEST_F(PeerTest, JamnntpdServesOurMessage) {
  if (!NeedPeers(kNeedJamnntpd)) return;
  MakeEmptyJamBase(base_);
  // The area is closed again when this returns, so the server starts on a finished base.
  ASSERT_EQ(PostToArea(JamId(base_), EchoPost("Hello from Kivo", {"First line", "Second line"})),
            0);

  fs::create_directories(tmp_.path() / "nntp");
  JamNntpServer server(peers_, tmp_.path() / "nntp", {{"KIVO.TEST", base_}});
  NntpClient client(server.port());
  NntpClient::Response group = client.Group("KIVO.TEST");
  ASSERT_EQ(group.code, 211) << group.line << "\n" << server.Log();
  // The reply gives count, first and last number. The closing space is compared too, so that a
  // last number such as 10 does not pass for 1.
  EXPECT_EQ(group.line.substr(0, 10), "211 1 1 1 ") << group.line;
  NntpClient::Response article = client.Article(1);
  ASSERT_EQ(article.code, 220) << article.line << "\n" << server.Log();
  const std::vector<std::string>& lines = article.lines;
  // The address in brackets is the Post's `orig`, whose point 0 is not shown.
  EXPECT_EQ(HeaderOf(lines, "X-JAM-From"), "Kivo Poster <2:280/1>");
  EXPECT_EQ(HeaderOf(lines, "X-Comment-To"), "Jane Reader");
  EXPECT_EQ(HeaderOf(lines, "Subject"), "Hello from Kivo");
  // The post's time was 03:04:06; the article is expected with zero seconds.
  EXPECT_EQ(HeaderOf(lines, "Date"), "Tue, 2 Jan 2024 03:04:00 GMT");
  EXPECT_EQ(HeaderOf(lines, "X-JAM-MSGID"), "2:280/1 5e1f0a01");
  EXPECT_EQ(HeaderOf(lines, "X-JAM-PID"), "KIVO v1.31+");
  EXPECT_EQ(HeaderOf(lines, "X-JAM-Attributes"), "Local TypeEcho");
  std::vector<std::string> body = BodyOf(lines);
  // The third entry is the empty line from the raw text's leading return. The origin line is
  // served with two leading spaces, though one was posted.
  std::vector<std::string> expected = {"First line", "Second line", "", "--- KIVO v1.31+",
                                       "  * Origin: Kivo Test BBS (2:280/1)"};
  // Guards the range below, whose 5 is the size of `expected`. Further lines behind these are
  // allowed.
  ASSERT_GE(body.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 5), expected);
  client.Quit();
}

TEST_F(PeerTest, CrashmailExportsOurEchomailFromABaseItCreated) {
  if (!NeedPeers(kNeedCrashmail)) return;
  fs::create_directories(tmp_.path() / "crash");
  CrashmailRunner crash(peers_, tmp_.path() / "crash");
  crash.AddArea("KIVO.TEST", base_);
  // Scanning an area whose base is missing makes crashmail create it, in lower-case names.
  const ProgramResult creation = crash.ScanArea("KIVO.TEST");
  ASSERT_EQ(creation.exitCode, 0) << creation.output;
  ASSERT_TRUE(fs::exists(base_.string() + ".jhr"));

  // Our save has to open files that another program made and named.
  ASSERT_EQ(PostToArea(JamId(base_), EchoPost("To the link", {"Exported body"})), 0);
  ProgramResult scan = crash.ScanArea("KIVO.TEST");
  ASSERT_EQ(scan.exitCode, 0) << scan.output;
  std::vector<fs::path> packets = crash.OutboundPackets();
  ASSERT_EQ(packets.size(), 1u) << scan.output;
  Packet packet = ReadPacket(packets[0]);
  ASSERT_TRUE(packet.error.empty()) << packet.error;
  ASSERT_EQ(packet.messages.size(), 1u);
  const PacketMessage& m = packet.messages[0];
  EXPECT_EQ(m.area(), "KIVO.TEST");
  EXPECT_EQ(m.from, "Kivo Poster");
  EXPECT_EQ(m.to, "Jane Reader");
  EXPECT_EQ(m.subject, "To the link");
  // Net and node come from the Post's `orig`, 2:280/1.
  EXPECT_EQ(m.origNet, 280);
  EXPECT_EQ(m.origNode, 1);
  std::vector<std::string> kludges = m.kludges();
  // Compared without the leading character 1 that EchoPost puts before each control line.
  EXPECT_TRUE(Contains(kludges, "MSGID: 2:280/1 5e1f0a01")) << m.text;
  EXPECT_TRUE(Contains(kludges, "PID: KIVO v1.31+")) << m.text;
  std::vector<std::string> body = m.bodyLines();
  EXPECT_TRUE(Contains(body, "Exported body")) << m.text;
  EXPECT_TRUE(Contains(body, "--- KIVO v1.31+")) << m.text;
  EXPECT_TRUE(Contains(body, " * Origin: Kivo Test BBS (2:280/1)")) << m.text;

  // crashmail marked the message sent in our base, which still reads whole, and exports it
  // no second time. We wrote into its lower-case files and made none of our own.
  readers::JamBase base = readers::ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 1u);
  EXPECT_NE(base.messages[0].attributes & readers::kJamSent, 0u);
  EXPECT_NE(base.messages[0].attributes & readers::kJamTypeEcho, 0u);
  // The body line's end and the raw text's leading return stand side by side as "\r\r". The
  // closing "\r\n" is not in the Post.
  EXPECT_EQ(base.messages[0].text,
            "Exported body\r\r--- KIVO v1.31+\r * Origin: Kivo Test BBS (2:280/1)\r\n");
  const ProgramResult rescan = crash.ScanArea("KIVO.TEST");
  ASSERT_EQ(rescan.exitCode, 0) << rescan.output;
  EXPECT_EQ(crash.OutboundPackets().size(), 1u);
  for (const auto& entry : fs::directory_iterator(base_.parent_path())) {
    const std::string name = entry.path().filename().string();
    // "kivotest." is nine characters. crashmail's own files are under "crash", so anything else in
    // this directory is a stray file.
    EXPECT_EQ(name.substr(0, 9), "kivotest.") << name;
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << name;
  }
}

TEST_F(PeerTest, MessagePostedThroughJamnntpdBetweenTwoOfOurs) {
  if (!NeedPeers(kNeedJamnntpd)) return;
  MakeEmptyJamBase(base_);
  ASSERT_EQ(PostToArea(JamId(base_), EchoPost("Ours before", {"one"})), 0);
  fs::create_directories(tmp_.path() / "nntp");
  // The server stays up until the test ends, so our second save and the reads below happen while
  // it is running.
  JamNntpServer server(peers_, tmp_.path() / "nntp", {{"KIVO.TEST", base_}});
  {
    // The inner block ends this connection before our next save.
    NntpClient client(server.port());
    NntpClient::Response posted = client.Post(
        "From: Peer Poster <peer@example.invalid>\n"
        "Newsgroups: KIVO.TEST\n"
        "Subject: Theirs between\n"
        "\n"
        "Posted over NNTP.\n");
    ASSERT_EQ(posted.code, 240) << posted.line << "\n" << server.Log();
    client.Quit();
  }
  ASSERT_EQ(PostToArea(JamId(base_), EchoPost("Ours after", {"three"})), 0);

  readers::JamBase base = readers::ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 3u);
  EXPECT_EQ(base.header.activeMsgs, 3u);
  const char* subjects[] = {"Ours before", "Theirs between", "Ours after"};
  for (uint32_t i = 0; i < 3; ++i) {
    // Numbers 1, 2, 3 without a gap show that jamnntpd numbered on from our message, and our
    // writer from theirs.
    EXPECT_EQ(base.messages[i].number, i + 1);
    EXPECT_EQ(base.messages[i].subject(), subjects[i]);
  }
  EXPECT_EQ(base.messages[1].from(), "Peer Poster");
  // Only looked for within the text, as the exact form in which jamnntpd stores a posted body is
  // not the point here.
  EXPECT_NE(base.messages[1].text.find("Posted over NNTP."), std::string::npos);
  EXPECT_EQ(base.messages[2].text,
            "three\r\r--- KIVO v1.31+\r * Origin: Kivo Test BBS (2:280/1)\r\n");

  // A new connection to the same server has to see the message we saved after it started.
  NntpClient client(server.port());
  NntpClient::Response group = client.Group("KIVO.TEST");
  ASSERT_EQ(group.code, 211) << group.line;
  // Three messages, the first numbered 1 and the last 3.
  EXPECT_EQ(group.line.substr(0, 10), "211 3 1 3 ") << group.line;
  for (uint32_t i = 0; i < 3; ++i) {
    NntpClient::Response article = client.Article(i + 1);
    ASSERT_EQ(article.code, 220) << article.line << "\n" << server.Log();
    EXPECT_EQ(HeaderOf(article.lines, "Subject"), subjects[i]);
  }
  std::vector<std::string> last = BodyOf(client.Article(3).lines);
  // Stops the test before last[0] would be read from an empty body.
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last[0], "three");
  client.Quit();
}

}  // namespace
}  // namespace kivo::test
