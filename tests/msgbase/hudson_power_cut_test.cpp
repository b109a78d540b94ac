// A power cut while a Hudson save commits its files: any of the files it wrote may have reached
// the disk and the others not, each appended region as a prefix of itself and MSGINFO.BBS old
// or new. Every such state is made from the byte images of the files before and after one save
// (MSGTXT.BBS also cut inside the new text), and the next save must leave a consistent base:
// the earlier messages as they were, the interrupted one whole when all its records and its
// text reached the disk and absent otherwise, numbers rising without one given twice, the
// counters counting the headers, and every waiting message (the new one too) in its list.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

using Images = std::map<std::string, std::vector<uint8_t>>;

constexpr int kBoard = 5;

Post Message(const std::string& subject, MailKind kind, bool exported) {
  Post post;
  post.kind = kind;
  post.exportPending = exported;
  post.subject = subject;
  post.to = "Jane Reader";
  post.lines = {"The text of " + subject};
  post.orig = {2, 280, 1, 0};
  post.dest = {2, 280, 7, 0};
  return post;
}

// The interrupted message: several text blocks, so that a text cut inside it is possible.
Post Interrupted(MailKind kind) {
  Post post = Message("Interrupted", kind, true);
  post.lines.push_back(std::string(700, 'w'));
  return post;
}

struct PowerCutCase {
  const char* name;
  std::vector<Post> earlier;  // the base before the interrupted save
  MailKind interruptedKind;   // exported echomail or netmail
};

void PrintTo(const PowerCutCase& c, std::ostream* os) { *os << c.name; }

const PowerCutCase kCases[] = {
    {"EchomailBesideWaitingMessages",
     {Message("One", MailKind::kEchomail, true), Message("Two", MailKind::kLocal, false),
      Message("Three", MailKind::kEchomail, true)},
     MailKind::kEchomail},
    {"EchomailThatMakesTheList",
     {Message("One", MailKind::kLocal, false), Message("Two", MailKind::kEchomail, false)},
     MailKind::kEchomail},
    {"NetmailBesideWaitingEchomail",
     {Message("One", MailKind::kEchomail, true), Message("Two", MailKind::kNetmail, false)},
     MailKind::kNetmail},
};

// What the test compares of a message.
struct Seen {
  uint16_t number = 0;
  uint8_t msgAttr = 0;
  std::string subject, to, text;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& m) {
  return os << "#" << m.number << " " << m.subject << " (" << m.text.size() << " bytes of text)";
}

std::vector<Seen> SeenOf(const readers::HudsonBase& base) {
  std::vector<Seen> seen;
  for (const readers::HudsonMessage& m : base.messages) {
    seen.push_back({m.number, m.msgAttr, m.subject, m.to, m.text});
  }
  return seen;
}

// The records of the messages that wait in the list of the given kind.
std::vector<uint16_t> Waiting(const readers::HudsonBase& base, bool netmail) {
  std::vector<uint16_t> records;
  for (const readers::HudsonMessage& m : base.messages) {
    const bool isNetmail = (m.msgAttr & readers::kHudsonNetmail) != 0;
    const uint8_t unmoved =
        netmail ? readers::kHudsonUnmovedNetmail : readers::kHudsonUnmovedEchomail;
    if (isNetmail == netmail && (m.msgAttr & unmoved) != 0) {
      records.push_back(static_cast<uint16_t>(m.record));
    }
  }
  return records;
}

// One state a power cut can leave: each file the save wrote at its image before or after it;
// MSGTXT.BBS also at a prefix that ends inside the new text.
struct CutState {
  enum Text { kTextBefore, kTextCutInside, kTextAfter } text = kTextBefore;
  bool hdr = false, toIdx = false, idx = false, list = false, info = false;

  bool MessageReachedDisk() const { return text == kTextAfter && hdr && toIdx && idx; }
  std::string Name() const {
    static const char* const kTexts[] = {"before", "cut inside", "after"};
    auto side = [](bool after) { return after ? "after" : "before"; };
    return std::string("MSGTXT ") + kTexts[text] + ", MSGHDR " + side(hdr) + ", MSGTOIDX " +
           side(toIdx) + ", MSGIDX " + side(idx) + ", list " + side(list) + ", MSGINFO " +
           side(info);
  }
};

std::vector<CutState> EveryCutState() {
  std::vector<CutState> states;
  for (int text = 0; text < 3; ++text) {
    for (int bits = 0; bits < 32; ++bits) {
      CutState s;
      s.text = static_cast<CutState::Text>(text);
      s.hdr = bits & 1;
      s.toIdx = bits & 2;
      s.idx = bits & 4;
      s.list = bits & 8;
      s.info = bits & 16;
      states.push_back(s);
    }
  }
  return states;
}

class HudsonPowerCut : public ::testing::TestWithParam<PowerCutCase> {
 protected:
  HudsonPowerCut() : tmp_(FastScratchBase()), dir_(tmp_ / "base") {}

  uint16_t Save(const Post& post) { return PostToArea(HudsonId(kBoard, dir_), post); }

  std::string ListName() const {
    return GetParam().interruptedKind == MailKind::kNetmail ? "NETMAIL.BBS" : "ECHOMAIL.BBS";
  }

  // Puts the base in the state `s` from the images before and after the interrupted save.
  void WriteState(const CutState& s, const Images& before, const Images& after) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::map<std::string, bool> sides = {{"MSGHDR.BBS", s.hdr},
                                               {"MSGTOIDX.BBS", s.toIdx},
                                               {"MSGIDX.BBS", s.idx},
                                               {ListName(), s.list},
                                               {"MSGINFO.BBS", s.info}};
    for (const auto& [name, bytes] : after) {
      const auto side = sides.find(name);
      std::optional<std::vector<uint8_t>> image;
      if (name == "MSGTXT.BBS") {
        image = s.text == CutState::kTextAfter ? bytes : before.at(name);
        if (s.text == CutState::kTextCutInside) {
          // Into the second block of the new text, which has more than two.
          image->insert(image->end(), bytes.begin() + static_cast<long>(image->size()),
                        bytes.begin() + static_cast<long>(image->size()) + 256 + 100);
        }
      } else if (side == sides.end() || side->second) {
        image = bytes;
      } else if (before.count(name) != 0) {
        image = before.at(name);
      }
      if (image) WriteFileBytes(dir_ / name, *image);
    }
  }

  TempDir tmp_;
  fs::path dir_;
};

TEST_P(HudsonPowerCut, EveryStateACutCommitLeavesIsRepairedByTheNextSave) {
  fs::create_directories(dir_);
  for (const Post& post : GetParam().earlier) ASSERT_EQ(Save(post), 0);
  const std::vector<Seen> earlier = SeenOf(readers::ReadHudsonBase(dir_));
  const Images before = SnapshotDir(dir_);
  ASSERT_EQ(Save(Interrupted(GetParam().interruptedKind)), 0);
  const Images after = SnapshotDir(dir_);
  const readers::HudsonBase whole = readers::ReadHudsonBase(dir_);
  ASSERT_TRUE(whole.consistent()) << whole.ProblemsText();
  const Seen interrupted = SeenOf(whole).back();
  ASSERT_GT(after.at("MSGTXT.BBS").size(), before.at("MSGTXT.BBS").size() + 2 * 256);
  ASSERT_EQ(after.count(ListName()), 1u);

  for (const CutState& state : EveryCutState()) {
    SCOPED_TRACE(state.Name());
    WriteState(state, before, after);
    const uint16_t highBefore = readers::ReadHudsonBase(dir_).highMsg;
    ASSERT_EQ(Save(Message("Next", MailKind::kEchomail, true)), 0);

    const readers::HudsonBase base = readers::ReadHudsonBase(dir_);
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    const std::vector<Seen> now = SeenOf(base);
    const size_t kept = state.MessageReachedDisk() ? 1 : 0;
    ASSERT_EQ(now.size(), earlier.size() + kept + 1);
    EXPECT_EQ(std::vector<Seen>(now.begin(), now.begin() + static_cast<long>(earlier.size())),
              earlier)
        << "an earlier message changed";
    if (kept != 0) {
      EXPECT_EQ(now[earlier.size()], interrupted) << "the message is not whole";
    }
    const Seen& next = now.back();
    EXPECT_EQ(next.subject, "Next");
    EXPECT_GT(next.number, highBefore) << "a number the counters had given was given again";
    for (size_t i = 1; i < now.size(); ++i) {
      EXPECT_LT(now[i - 1].number, now[i].number) << "numbers not rising at " << i;
    }
    EXPECT_EQ(base.highMsg, next.number);
    EXPECT_EQ(base.totalActive, now.size());
    EXPECT_EQ(base.boardActive[kBoard - 1], now.size());
    EXPECT_EQ(base.echomail, Waiting(base, false));
    EXPECT_EQ(base.netmail, Waiting(base, true));
    EXPECT_EQ(base.echomail.back(), now.size() - 1) << "the new message is not listed";
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HudsonPowerCut, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PowerCutCase>& test) {
                           return test.param.name;
                         });

}  // namespace
}  // namespace kivo::test
