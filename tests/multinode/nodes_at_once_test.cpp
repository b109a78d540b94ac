// Several nodes run the engine at the same moment on one installation, as after callers who
// hang up together on a busy BBS: each run must handle its own caller, and the installation
// must end as it would after the same runs one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/users_bbs.h"
#include "tests/multinode/node_bbs.h"

namespace kivo::test {
namespace {

constexpr int kNodes = 8;
constexpr int kRounds = 3;

TEST(NodesAtOnce, EightRunsTogetherEndAsTheSameRunsOneAfterAnother) {
  NodeBbs together(kNodes), oneByOne(kNodes);
  together.WriteConfiguration();
  oneByOne.WriteConfiguration();

  for (int round = 0; round < kRounds; ++round) {
    std::vector<KivoRun> runs;
    for (int node = 1; node <= kNodes; ++node) {
      const int minute = round * 10 + node;
      together.AppendCall(node, minute);
      oneByOne.AppendCall(node, minute);
      runs.push_back(together.RunOf(node));
    }
    for (const KivoResult& result : NodeBbs::RunTogether(runs)) {
      ASSERT_TRUE(ExitedWith(result, 0));
    }
    for (int node = 1; node <= kNodes; ++node) {
      ASSERT_TRUE(ExitedWith(RunKivo(oneByOne.RunOf(node)), 0));
    }
  }

  const NodeBbs::Outcome expected = oneByOne.Observe();
  // Every caller's own report and message, each round, and his level raised once a round.
  ASSERT_EQ(expected.messages.size(), size_t{2 * kNodes * kRounds});
  for (const std::vector<uint8_t>& bytes : expected.users) {
    OwnedUserRecord record;
    std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
    EXPECT_EQ(record->security(), 10 + kRounds);
  }
  const NodeBbs::Outcome seen = together.Observe();
  EXPECT_EQ(seen.messages, expected.messages);
  EXPECT_EQ(seen.users, expected.users);
  EXPECT_EQ(seen.counters, expected.counters);
  EXPECT_EQ(seen.log, expected.log);
}

TEST(NodesAtOnce, ANodeRunAgainWithoutANewCallerPostsNothingAgain) {
  NodeBbs bbs(2);
  bbs.WriteConfiguration();
  bbs.AppendCall(1, 1);
  ASSERT_TRUE(ExitedWith(RunKivo(bbs.RunOf(1)), 0));
  bbs.AppendCall(2, 2);
  ASSERT_TRUE(ExitedWith(RunKivo(bbs.RunOf(2)), 0));
  const size_t posted = bbs.Observe().messages.size();
  ASSERT_EQ(posted, 4u);

  ASSERT_TRUE(ExitedWith(RunKivo(bbs.RunOf(1)), 0));
  EXPECT_EQ(bbs.Observe().messages.size(), posted);
  const std::vector<std::string> log = bbs.bbs().LogTexts();
  EXPECT_EQ(std::count(log.begin(), log.end(), "> Caller 1 was on-line"), 1);
}

// How many of the messages hold `piece`.
size_t CountHolding(const std::vector<std::string>& messages, const std::string& piece) {
  return static_cast<size_t>(std::count_if(messages.begin(), messages.end(), [&](const auto& m) {
    return m.find(piece) != std::string::npos;
  }));
}

TEST(NodesAtOnce, TheFirstRunsOfADayDoTheDailyWorkOnce) {
  NodeBbs nodes(kNodes);
  EventBbs& bbs = nodes.bbs();
  bbs.SysopSlot(ConfigKind::kMonthly, 1);
  bbs.UserSlot(ConfigKind::kMonthly, 1);
  bbs.config().slot(ConfigKind::kMonthly, 1, [](MessageConfig& m) {
    m.setPostTo("@all");
    m.setPostDay(21);
  });
  bbs.config().report(ConfigKind::kDailyReport, "H001", "DAYREPT.MSG");
  bbs.WriteTemplate("DAYREPT.MSG", {"The daily report"});
  nodes.WriteConfiguration();
  // The day before: the first run makes KIVO.DAT, which dates the last daily pass.
  ASSERT_TRUE(ExitedWith(RunKivo(nodes.RunOf(1)), 0));

  std::vector<KivoRun> runs;
  for (int node = 1; node <= kNodes; ++node) {
    nodes.AppendCall(node, node);
    runs.push_back(nodes.RunOf(node, "@2026-12-21 10:00:00"));
  }
  for (const KivoResult& result : NodeBbs::RunTogether(runs)) ASSERT_TRUE(ExitedWith(result, 0));

  const std::vector<std::string> messages = nodes.Observe().messages;
  EXPECT_EQ(CountHolding(messages, "The daily report"), 1u);
  EXPECT_EQ(CountHolding(messages, "SYSMN1.MSG"), 1u);
  for (int node = 1; node <= kNodes; ++node) {
    const std::string caller = NodeBbs::CallerOf(node);
    EXPECT_EQ(CountHolding(messages, "to " + caller + " \"Monthly"), 1u) << caller;
    EXPECT_EQ(CountHolding(messages, "USERCD1.MSG for " + caller), 1u) << caller;
  }
}

}  // namespace
}  // namespace kivo::test
