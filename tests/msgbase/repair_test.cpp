// The repair of what an interrupted save left, by byte surgery on bases the writers made: each
// case leaves the files as a writer killed at some point (ours, or another program writing in
// another order) would, and the next save must cut exactly the unfinished records, put the
// counters right and number its message on; what belongs to a complete message, deleted or
// moved ones included, stays. A half-made Hudson base whose maker died is finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/message_area.h"
#include "platform/file_faults.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

void PutU16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
  b.at(off) = static_cast<uint8_t>(v);
  b.at(off + 1) = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.at(off + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

void Append(std::vector<uint8_t>& b, const std::vector<uint8_t>& more) {
  b.insert(b.end(), more.begin(), more.end());
}

Post Exported(const std::string& subject) {
  Post post;
  post.kind = MailKind::kEchomail;
  post.exportPending = true;
  post.subject = subject;
  post.lines = {"Text of " + subject};
  return post;
}

class HudsonRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Save(Exported("One")), 0);
    ASSERT_EQ(Save(Exported("Two")), 0);
  }
  fs::path File(const std::string& name) const { return tmp_.path() / name; }
  std::vector<uint8_t> Bytes(const std::string& name) const { return ReadFileBytes(File(name)); }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteFileBytes(File(name), bytes);
  }
  uint16_t Save(const Post& post) { return PostToArea(HudsonId(4, tmp_.path()), post); }
  // After a save of "Three": the base is whole and holds One, Two and Three, numbered 1 to 3.
  void ExpectThreeWholeMessages() {
    ASSERT_EQ(Save(Exported("Three")), 0);
    const readers::HudsonBase base = readers::ReadHudsonBase(tmp_.path());
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    ASSERT_EQ(base.messages.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(base.messages[i].number, i + 1);
    EXPECT_EQ(base.messages[2].subject, "Three");
    EXPECT_EQ(base.totalActive, 3);
    EXPECT_EQ(base.echomail, (std::vector<uint16_t>{0, 1, 2}));
  }

  TempDir tmp_;
};

// A writer that puts the index records first died after MSGIDX.BBS and MSGTOIDX.BBS.
TEST_F(HudsonRepair, RecordsOfAnUnfinishedMessageAreCutBack) {
  std::vector<uint8_t> idx = Bytes("MSGIDX.BBS");
  Append(idx, {3, 0, 4});
  Put("MSGIDX.BBS", idx);
  std::vector<uint8_t> toIdx = Bytes("MSGTOIDX.BBS");
  toIdx.resize(toIdx.size() + 20, 'x');  // and a piece of a to-name record
  Put("MSGTOIDX.BBS", toIdx);
  std::vector<uint8_t> echo = Bytes("ECHOMAIL.BBS");
  Append(echo, {2, 0, 9});  // an entry for the header that never came, and a piece of one
  Put("ECHOMAIL.BBS", echo);
  ExpectThreeWholeMessages();
}

// Killed after all records of "Two", before its counters and its export entry.
TEST_F(HudsonRepair, CountersThatMissTheLastMessageAreCountedAfresh) {
  std::vector<uint8_t> info = Bytes("MSGINFO.BBS");
  PutU16(info, 2, 1);      // highest number
  PutU16(info, 4, 1);      // active messages
  PutU16(info, 4 + 8, 1);  // active on board 4
  Put("MSGINFO.BBS", info);
  std::vector<uint8_t> echo = Bytes("ECHOMAIL.BBS");
  echo.resize(2);
  Put("ECHOMAIL.BBS", echo);
  ExpectThreeWholeMessages();
}

// A waiting last message is looked for in the whole list, not only at its end: listed before
// an earlier message (as another program may order the list), it gets no second entry.
TEST_F(HudsonRepair, AWaitingLastMessageListedBeforeTheEndIsNotListedTwice) {
  Put("ECHOMAIL.BBS", {1, 0, 0, 0});
  ASSERT_EQ(Save(Exported("Three")), 0);
  const readers::HudsonBase base = readers::ReadHudsonBase(tmp_.path());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.echomail, (std::vector<uint16_t>{1, 0, 2}));
}

// An export list another program named in lower case is the one the save appends to; no
// second list beside it.
TEST_F(HudsonRepair, AListNamedInLowerCaseIsAppendedTo) {
  fs::rename(File("ECHOMAIL.BBS"), File("echomail.bbs"));
  ASSERT_EQ(Save(Exported("Three")), 0);
  EXPECT_FALSE(fs::exists(File("ECHOMAIL.BBS")));
  EXPECT_EQ(Bytes("echomail.bbs"), (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
}

// An index record too many that no interrupted save leaves (two beyond the headers) is no
// interrupted save: the base stays refused, as it was.
TEST_F(HudsonRepair, AGreaterDisagreementIsRefusedAndLeftAlone) {
  std::vector<uint8_t> idx = Bytes("MSGIDX.BBS");
  Append(idx, {3, 0, 4, 4, 0, 4});
  Put("MSGIDX.BBS", idx);
  const auto before = SnapshotDir(tmp_.path());
  EXPECT_EQ(Save(Exported("Three")), msgbase::kInconsistentBase);
  EXPECT_TRUE(SnapshotDir(tmp_.path()) == before);
}

// A maker killed after MSGINFO.BBS and some of the other files: the next writer finishes the
// base at once (nobody holds its lock) and saves into it.
TEST(HudsonNewBase, ABaseWhoseMakerDiedIsFinishedByTheNextWriter) {
  for (const std::vector<std::string>& made :
       {std::vector<std::string>{"MSGINFO.BBS"},
        std::vector<std::string>{"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS"}}) {
    SCOPED_TRACE(std::to_string(made.size()) + " files made");
    TempDir tmp;
    for (const std::string& name : made) WriteFileBytes(tmp / name, {});
    ASSERT_EQ(PostToArea(HudsonId(1, tmp.path()), Post{}), 0);
    const readers::HudsonBase base = readers::ReadHudsonBase(tmp.path());
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    ASSERT_EQ(base.messages.size(), 1u);
    EXPECT_EQ(base.messages[0].number, 1);
  }
}

// JAM: a base with two messages (numbers 10 and 11) of our writer.
class JamRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeEmptyJamBase(base_, 10);
    ASSERT_EQ(Save("One"), 0);
    ASSERT_EQ(Save("Two"), 0);
  }
  uint16_t Save(const std::string& subject) {
    Post post;
    post.subject = subject;
    post.lines = {"Text of " + subject};
    return PostToArea(JamId(base_), post);
  }
  fs::path File(const std::string& ext) const { return fs::path(base_.string() + ext); }
  std::vector<uint8_t> Bytes(const std::string& ext) const { return ReadFileBytes(File(ext)); }
  void Put(const std::string& ext, const std::vector<uint8_t>& bytes) const {
    WriteFileBytes(File(ext), bytes);
  }
  // The header of message `position` (0-based in the index): its bytes and offset.
  std::vector<uint8_t> HeaderBytes(size_t position, uint32_t& offset) const {
    const std::vector<uint8_t> jdx = Bytes(".jdx");
    offset = U32At(jdx, 8 * position + 4);
    const std::vector<uint8_t> jhr = Bytes(".jhr");
    const uint32_t length = 76 + U32At(jhr, offset + 8);
    return std::vector<uint8_t>(jhr.begin() + offset, jhr.begin() + offset + length);
  }
  // After a save of "Three": the base is whole and reads One, Two, Three as 10, 11, 12.
  readers::JamBase ExpectThreeWholeMessages() {
    EXPECT_EQ(Save("Three"), 0);
    readers::JamBase base = readers::ReadJamBase(base_);
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    EXPECT_EQ(base.messages.size(), 3u);
    for (size_t i = 0; i < base.messages.size(); ++i) {
      EXPECT_EQ(base.messages[i].number, 10 + i);
      EXPECT_EQ(base.messages[i].subject(),
                std::vector<std::string>({"One", "Two", "Three"})[std::min<size_t>(i, 2)]);
    }
    return base;
  }

  TempDir tmp_;
  fs::path base_ = tmp_ / "echo";
};

// Killed after the header of a third message (numbered 12), before its index record; and a
// piece of an index record from a writer that died in the write.
TEST_F(JamRepair, AnUnnamedHeaderAndAPieceOfAnIndexRecordAreCut) {
  uint32_t offset = 0;
  std::vector<uint8_t> orphan = HeaderBytes(1, offset);
  PutU32(orphan, 48, 12);
  std::vector<uint8_t> jhr = Bytes(".jhr");
  const size_t end = jhr.size();
  Append(jhr, orphan);
  PutU32(jhr, 12, 3);  // the counters raised for it already
  Put(".jhr", jhr);
  std::vector<uint8_t> jdx = Bytes(".jdx");
  Append(jdx, {1, 2, 3});
  Put(".jdx", jdx);

  const readers::JamBase base = ExpectThreeWholeMessages();
  ASSERT_EQ(base.messages.size(), 3u);
  EXPECT_EQ(base.messages[2].headerOffset, end) << "the unnamed header was not cut";
  EXPECT_EQ(base.header.activeMsgs, 3u);
}

// Two headers that no index record names are no interrupted save (an index that lost records,
// say): they stay for whoever rebuilds the index.
TEST_F(JamRepair, MoreThanOneUnnamedHeaderStays) {
  uint32_t offset = 0;
  std::vector<uint8_t> jhr = Bytes(".jhr");
  for (uint32_t number : {12u, 13u}) {
    std::vector<uint8_t> lost = HeaderBytes(1, offset);
    PutU32(lost, 48, number);
    Append(jhr, lost);
  }
  Put(".jhr", jhr);
  const readers::JamBase base = ExpectThreeWholeMessages();
  ASSERT_EQ(base.messages.size(), 3u);
  EXPECT_EQ(base.messages[2].headerOffset, jhr.size());
}

// Whatever a complete message has stays: a deleted message whose index slot was emptied, and a
// header an editor moved to the end of the file (named by an earlier index record), and bytes
// that are no header at all.
TEST_F(JamRepair, DeletedAndMovedMessagesOfOtherProgramsStay) {
  uint32_t offset = 0;
  // "Two" deleted: its slot emptied and its header marked, the active count lowered.
  std::vector<uint8_t> jhr = Bytes(".jhr");
  (void)HeaderBytes(1, offset);
  PutU32(jhr, offset + 52, U32At(jhr, offset + 52) | 0x80000000u);
  PutU32(jhr, 12, 1);
  // "One" moved to the end, as an editor that let it grow writes it.
  const std::vector<uint8_t> one = HeaderBytes(0, offset);
  const auto moved = static_cast<uint32_t>(jhr.size());
  Append(jhr, one);
  Append(jhr, std::vector<uint8_t>(10, 'x'));
  Put(".jhr", jhr);
  std::vector<uint8_t> jdx = Bytes(".jdx");
  PutU32(jdx, 4, moved);
  PutU32(jdx, 8, 0xFFFFFFFFu);
  PutU32(jdx, 12, 0xFFFFFFFFu);
  Put(".jdx", jdx);
  const std::vector<uint8_t> kept = jhr;

  EXPECT_EQ(Save("Three"), 0);
  const std::vector<uint8_t> after = Bytes(".jhr");
  ASSERT_GT(after.size(), kept.size());
  EXPECT_TRUE(std::equal(kept.begin() + 1024, kept.end(), after.begin() + 1024))
      << "a header of a complete message was cut";
  const readers::JamBase base = readers::ReadJamBase(base_);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 2u);  // "Two" has no slot any more
  EXPECT_EQ(base.messages[0].subject(), "One");
  EXPECT_EQ(base.messages[1].number, 12u);
  EXPECT_EQ(base.header.activeMsgs, 2u);
}

// The active count is counted afresh (every index record and header read) the first time a
// process repairs a base, and not at the saves after it: a copy of the base is a base of its own.
TEST_F(JamRepair, TheActiveCountIsCountedOncePerBaseAndProcess) {
  const fs::path copy = tmp_ / "copy" / "echo";
  fs::create_directories(copy.parent_path());
  for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) {
    WriteFileBytes(copy.string() + ext, Bytes(ext));
  }
  auto readsOfASave = [](const fs::path& base) {
    ResetFileOpCounts();
    EXPECT_EQ(PostToArea(JamId(base), Exported("Counted")), 0);
    return FileOpCount(FileOp::kRead);
  };
  const uint64_t first = readsOfASave(copy);
  const uint64_t second = readsOfASave(copy);
  EXPECT_GT(first, second) << "the first save into the copy did not count";
  EXPECT_EQ(readsOfASave(copy), second) << "a later save counted again";
  EXPECT_EQ(readsOfASave(base_), second);
}

}  // namespace
}  // namespace kivo::test
