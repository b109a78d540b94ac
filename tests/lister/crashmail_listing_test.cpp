// kivomsg on a JAM base that crashmail made and tossed messages into: what a sysop's tosser
// writes lists and shows as the test-side reader reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lister/lister_fixture.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

// The reader's view of the tossed base is the reference: first the list is compared with it row by
// row, then one message in raw form with its control lines, then the same message as plain UTF-8
// text.
TEST(CrashmailListing, TossedEchomailListsAndShowsAsTheReaderReadsIt) {
  const PeerPrograms peers = PeerPrograms::Find();
  // Skips where crashmail's programs are not installed, since the base has to come from them and
  // not from the project's own writer.
  if (auto why = peers.WhyMissing(kNeedCrashmail); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  const std::filesystem::path base = dir / "echo";
  CrashmailRunner crashmail(peers, dir / "crashmail");
  crashmail.AddArea("HARBOUR.ECHO", base);
  ASSERT_EQ(crashmail.ScanArea("HARBOUR.ECHO").exitCode, 0);
  CrashwriteMessage first;
  first.fromName = "Alice Sender";
  first.toName = "Bob Receiver";
  first.subject = "Tide tables";
  first.area = "HARBOUR.ECHO";
  first.text = "High water at six\nCaf\x82 at the quay\n";
  CrashwriteMessage second = first;
  second.fromName = "Carol";
  second.toName = "All";
  second.subject = "Second";
  second.text = "Only line\n";
  // Both packets are written before the single toss. The checks below rely on the first message
  // becoming message 1.
  for (const CrashwriteMessage& m : {first, second}) {
    const ProgramResult written = crashmail.WritePacket(m);
    ASSERT_EQ(written.exitCode, 0) << written.output;
  }
  const ProgramResult toss = crashmail.Toss();
  ASSERT_EQ(toss.exitCode, 0) << toss.output;

  const readers::JamBase jam = readers::ReadJamBase(base);
  // The reader's result serves as the reference only if the base itself is sound; otherwise a
  // difference could not be blamed on the lister.
  ASSERT_TRUE(jam.consistent()) << jam.ProblemsText();
  ASSERT_EQ(jam.messages.size(), 2u);

  const ListerRun list = RunKivomsg({base.string()});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  const ListedRows rows = ParseList(list.out);
  ASSERT_EQ(rows.rows.size(), 2u) << list.out;
  for (size_t i = 0; i < 2; ++i) {
    const readers::JamMessage& m = jam.messages[i];
    EXPECT_EQ(rows.rows[i].at("Num"), std::to_string(m.number));
    EXPECT_EQ(rows.rows[i].at("From"), m.from());
    EXPECT_EQ(rows.rows[i].at("To"), m.to());
    EXPECT_EQ(rows.rows[i].at("Subject"), m.subject());
    // Looks for the one attribute instead of comparing the whole cell, so others that crashmail
    // may set do not fail the test.
    EXPECT_NE(rows.rows[i].at("Attributes").find("TEcho"), std::string::npos);
  }

  // Raw output keeps the code page 437 bytes, so the body can be compared with the stored text
  // without conversion.
  const ListerRun shown = RunKivomsg({"-k", "-r", base.string(), "1"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const ShownMessage m = ParseShown(shown.out).at(0);
  const readers::JamMessage& tossed = jam.messages[0];
  EXPECT_EQ(m.fields.at("From"), "Alice Sender (" + tossed.origAddress() + ")");
  // The subfields as control lines, then the text as crashmail stored it.
  std::vector<std::string> expected;
  // Keeps the order of the subfields in the header. Those with other ids add no line to the
  // expected body. "^A" is the two printable characters shown in place of byte 1.
  for (const readers::JamSubfield& sub : tossed.subfields) {
    if (sub.id == readers::kJamMsgId) expected.push_back("^AMSGID: " + sub.data);
    if (sub.id == readers::kJamKludge) expected.push_back("^A" + sub.data);
    if (sub.id == readers::kJamSeenBy) expected.push_back("SEEN-BY: " + sub.data);
    if (sub.id == readers::kJamPath) expected.push_back("^APATH: " + sub.data);
  }
  // Without at least one control line the comparison below would prove nothing about the kludges.
  ASSERT_FALSE(expected.empty());
  for (const std::string& line : CrLines(tossed.text)) expected.push_back(line);
  EXPECT_EQ(m.body, expected);
  // The single byte 0x82 shows that -r left the text unconverted; the run below expects C3 A9 in
  // its place.
  EXPECT_NE(std::find(m.body.begin(), m.body.end(), "Caf\x82 at the quay"), m.body.end());

  // Without the kludges only the text remains, in UTF-8.
  const ListerRun plain = RunKivomsg({base.string(), "1"});
  const std::vector<std::string> body = ParseShown(plain.out).at(0).body;
  EXPECT_EQ(body.at(0), "High water at six");
  EXPECT_EQ(body.at(1), "Caf\xC3\xA9 at the quay");
  for (const std::string& line : body) {
    EXPECT_FALSE(line.starts_with("^A") || line.starts_with("SEEN-BY:")) << line;
  }
}

}  // namespace
}  // namespace kivo::test
