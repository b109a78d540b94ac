// A power cut during a JAM save: until the save's one commit has ended, any part of its writes
// may be on disk and any other part not, each appended region (the text, the header, the index
// record) as a beginning of itself and the rewritten base header whole or as it was. Every such
// mix of the files before and after one save is written into a directory of its own (files the
// process has never seen, as after the restart that follows a power cut), and the next save
// there must leave a base the test-side reader and jamnntpd accept: the earlier messages as they
// were, the interrupted one whole or gone, numbers without a repeat, and an active count that
// counts the messages the index names that are not deleted. The base holds a message another
// program deleted (its attribute set and the active count lowered), so that the active count
// differs from the number of index records before any power cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/nntp_client.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBaseNumber = 10;
constexpr uint32_t kDeletedBit = 0x80000000u;

// How much of an appended region reached the disk.
enum class Reached { kNone, kPart, kAll };

const char* NameOf(Reached reached) {
  switch (reached) {
    case Reached::kNone:
      return "none";
    case Reached::kPart:
      return "part";
    case Reached::kAll:
      return "all";
  }
  return "?";
}

struct PowerCut {
  Reached text, header;
  bool baseHeader;  // the base header with the raised counters
  Reached index;

  // Only a save all of whose appended bytes reached the disk leaves a message.
  bool messageStays() const {
    return text == Reached::kAll && header == Reached::kAll && index == Reached::kAll;
  }
  // Nothing to take back: the files as before the save, or the whole message and its counters
  // (text that no header names yet is harmless and stays).
  bool nothingToRepair() const {
    const bool noMessage = header == Reached::kNone && index == Reached::kNone;
    return (noMessage && !baseHeader) || (messageStays() && baseHeader);
  }
  std::string Name() const {
    return std::string("text ") + NameOf(text) + ", header " + NameOf(header) + ", base header " +
           (baseHeader ? "new" : "old") + ", index record " + NameOf(index);
  }
};

// Every mix of the regions.
std::vector<PowerCut> EveryPowerCut() {
  constexpr Reached kAmounts[] = {Reached::kNone, Reached::kPart, Reached::kAll};
  std::vector<PowerCut> cuts;
  for (Reached text : kAmounts) {
    for (Reached header : kAmounts) {
      for (bool baseHeader : {false, true}) {
        for (Reached index : kAmounts) cuts.push_back({text, header, baseHeader, index});
      }
    }
  }
  return cuts;
}

// The three files of a base.
struct Files {
  Bytes jhr, jdt, jdx;
};

Files ReadFiles(const fs::path& base) {
  return {ReadFileBytes(base.string() + ".jhr"), ReadFileBytes(base.string() + ".jdt"),
          ReadFileBytes(base.string() + ".jdx")};
}

void WriteFiles(const fs::path& base, const Files& files) {
  WriteFileBytes(base.string() + ".jhr", files.jhr);
  WriteFileBytes(base.string() + ".jdt", files.jdt);
  WriteFileBytes(base.string() + ".jdx", files.jdx);
  WriteFileBytes(base.string() + ".jlr", {});
}

// `before` and as much of what `after` appended to it as `reached` says; a part ends inside
// the appended bytes.
Bytes Appended(const Bytes& before, const Bytes& after, Reached reached) {
  const size_t added = after.size() - before.size();
  const size_t taken = reached == Reached::kNone ? 0 : reached == Reached::kAll ? added : added / 2;
  Bytes bytes = before;
  bytes.insert(bytes.end(), after.begin() + static_cast<long>(before.size()),
               after.begin() + static_cast<long>(before.size() + taken));
  return bytes;
}

Files Mix(const Files& before, const Files& after, const PowerCut& cut) {
  Files mixed{Appended(before.jhr, after.jhr, cut.header),
              Appended(before.jdt, after.jdt, cut.text),
              Appended(before.jdx, after.jdx, cut.index)};
  if (cut.baseHeader) {
    std::copy(after.jhr.begin(), after.jhr.begin() + readers::kJamBaseHeaderSize,
              mixed.jhr.begin());
  }
  return mixed;
}

Post Message(const std::string& subject) {
  Post post;
  post.kind = MailKind::kEchomail;
  post.controlLines = {"\x01MSGID: 2:280/1 " + subject, "\x01PID: KIVO v1.31+"};
  post.lines = {"The text of " + subject, std::string(300, 't')};
  post.subject = subject;
  post.to = "Jane Reader";
  post.orig = {2, 280, 1, 0};
  return post;
}

// What the test compares of a message.
struct Seen {
  uint32_t number = 0;
  std::string subject, to, text;
  bool deleted = false;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& m) {
  return os << "#" << m.number << " " << m.subject << (m.deleted ? " (deleted)" : "") << " to "
            << m.to << " (" << m.text.size() << " bytes of text)";
}

// The messages of the base; fails the test when the reader finds the base inconsistent (which
// includes an active count that differs from the messages that are not deleted, and a number
// that is not the base number plus the index position).
std::vector<Seen> ReadConsistent(const fs::path& base) {
  const readers::JamBase read = readers::ReadJamBase(base);
  EXPECT_TRUE(read.consistent()) << read.ProblemsText();
  std::vector<Seen> seen;
  uint32_t active = 0;
  for (const readers::JamMessage& m : read.messages) {
    seen.push_back({m.number, m.subject(), m.to(), m.text, m.deleted()});
    active += m.deleted() ? 0 : 1;
  }
  EXPECT_EQ(read.header.activeMsgs, active);
  EXPECT_EQ(read.messages.size(), read.index.size());
  return seen;
}

// Marks the message at index position `position` deleted as other programs do: its attribute
// set, the active count lowered and the modification counter raised.
void DeleteAsOtherProgramsDo(const fs::path& base, size_t position) {
  Files files = ReadFiles(base);
  const uint32_t header = U32At(files.jdx, position * readers::kJamIndexSize + 4);
  auto put32 = [&files](size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
      files.jhr.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
  };
  put32(header + 52, U32At(files.jhr, header + 52) | kDeletedBit);
  put32(12, U32At(files.jhr, 12) - 1);
  put32(8, U32At(files.jhr, 8) + 1);
  WriteFiles(base, files);
}

TEST(JamPowerCut, EveryPartOfASaveThatReachedTheDiskLeavesABaseTheNextSaveContinues) {
  TempDir tmp(FastScratchBase());
  // The base before the interrupted save: three messages, the second deleted by another
  // program. Its directory stays until the end, so that no later file takes the identity of
  // one of its files.
  const fs::path source = tmp / "source" / "echo";
  fs::create_directories(source.parent_path());
  MakeEmptyJamBase(source, kBaseNumber);
  for (const char* subject : {"First", "Second", "Third"}) {
    ASSERT_EQ(PostToArea(JamId(source), Message(subject)), 0);
  }
  DeleteAsOtherProgramsDo(source, 1);
  const Files before = ReadFiles(source);
  const std::vector<Seen> earlier = ReadConsistent(source);
  ASSERT_EQ(earlier.size(), 3u);
  ASSERT_TRUE(earlier[1].deleted);

  ASSERT_EQ(PostToArea(JamId(source), Message("Interrupted")), 0);
  const Files after = ReadFiles(source);
  const Seen interrupted = ReadConsistent(source).back();
  ASSERT_EQ(interrupted.subject, "Interrupted");
  // The save appends to the three files and rewrites the base header, nothing else.
  ASSERT_TRUE(std::equal(before.jhr.begin() + readers::kJamBaseHeaderSize, before.jhr.end(),
                         after.jhr.begin() + readers::kJamBaseHeaderSize));
  ASSERT_TRUE(std::equal(before.jdt.begin(), before.jdt.end(), after.jdt.begin()));
  ASSERT_TRUE(std::equal(before.jdx.begin(), before.jdx.end(), after.jdx.begin()));
  ASSERT_EQ(after.jdx.size(), before.jdx.size() + readers::kJamIndexSize);

  const std::vector<PowerCut> cuts = EveryPowerCut();
  std::vector<fs::path> bases;
  std::vector<JamNntpServer::Group> groups;
  std::vector<uint32_t> modCounters;  // of each base before the next save
  for (size_t k = 0; k < cuts.size(); ++k) {
    bases.push_back(tmp / ("cut" + std::to_string(k)) / "echo");
    fs::create_directories(bases.back().parent_path());
    const Files mixed = Mix(before, after, cuts[k]);
    WriteFiles(bases.back(), mixed);
    modCounters.push_back(U32At(mixed.jhr, 8));
    groups.push_back({"CUT.K" + std::to_string(k), bases.back()});
  }
  // jamnntpd, when installed, serves every base; one connection asks about each in turn.
  std::optional<JamNntpServer> server;
  std::optional<NntpClient> client;
  const PeerPrograms peers = PeerPrograms::Find();
  if (peers.WhyMissing(kNeedJamnntpd).empty()) {
    fs::create_directories(tmp / "nntp");
    server.emplace(peers, tmp / "nntp", groups);
    client.emplace(server->port());
  } else if (MissingPeersFail()) {
    ADD_FAILURE() << peers.WhyMissing(kNeedJamnntpd);
  }

  for (size_t k = 0; k < cuts.size(); ++k) {
    SCOPED_TRACE(cuts[k].Name());
    const uint16_t saved = PostToArea(JamId(bases[k]), Message("Next"));
    EXPECT_EQ(saved, 0) << "the next save failed";
    if (saved != 0) continue;
    const std::vector<Seen> now = ReadConsistent(bases[k]);
    // The repair raises the modification counter when it changes something, and only then.
    EXPECT_EQ(readers::ReadJamBase(bases[k]).header.modCounter,
              modCounters[k] + (cuts[k].nothingToRepair() ? 1 : 2));
    std::vector<Seen> expected = earlier;
    if (cuts[k].messageStays()) expected.push_back(interrupted);
    EXPECT_EQ(now.size(), expected.size() + 1);
    if (now.size() != expected.size() + 1) continue;
    EXPECT_EQ(std::vector<Seen>(now.begin(), now.end() - 1), expected)
        << "an earlier message changed, or the interrupted one is not "
        << (cuts[k].messageStays() ? "whole" : "gone");
    EXPECT_EQ(now.back().subject, "Next");
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].number, kBaseNumber + i);

    if (!client) continue;
    // jamnntpd counts every index record and numbers them from the base number on; it serves
    // what the save added (what came before is the reader's to compare, byte for byte).
    const NntpClient::Response group = client->Group(groups[k].tag);
    EXPECT_EQ(group.line.substr(0, group.line.find(" CUT.")),
              "211 " + std::to_string(now.size()) + " " + std::to_string(kBaseNumber) + " " +
                  std::to_string(kBaseNumber + now.size() - 1))
        << server->Log();
    for (size_t i = earlier.size(); i < now.size(); ++i) {
      const NntpClient::Response article = client->Article(now[i].number);
      EXPECT_EQ(article.code, 220) << now[i] << ": " << article.line;
    }
  }
  if (client) client->Quit();
}

}  // namespace
}  // namespace kivo::test
