/*
 * Builds a small multi-node installation on disk and reduces what runs leave there to values a
 * test can compare. Construction writes the user file and the empty node logs at once, while the
 * settings stay in the builders until WriteConfiguration puts them on disk. A test then appends
 * calls, starts the runs that RunOf describes, and calls Observe once they have ended.
 */
#include "tests/multinode/node_bbs.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "common/state_record.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {

NodeBbs::NodeBbs(int nodes) : nodes_(nodes) {
  // The *N takes the node number: node 3 has NODE3.LOG, the name AppendCall builds too.
  bbs_.configRa().logFileName("C:\\RA\\NODE*N.LOG");
  std::vector<UserSpec> users;
  for (int node = 1; node <= nodes; ++node) {
    users.push_back({.name = CallerOf(node), .security = 10, .calls = 7});
    WriteFileText(bbs_.root() / "RA" / ("NODE" + std::to_string(node) + ".LOG"), "");
  }
  bbs_.WriteUsers(users);
  bbs_.SysopSlot(ConfigKind::kCarrierDrop, 1);
  bbs_.UserSlot(ConfigKind::kCarrierDrop, 1);
  bbs_.config().slot(ConfigKind::kCarrierDrop, 1, [](MessageConfig& m) {
    // Three lost-carrier sessions take a caller from level 10 to 13.
    m.setSecLevelAction('R');
    m.setSecLevelValue(1);
    m.setSecLevelLimit(1000);
  });
}

void NodeBbs::AppendCall(int node, int minute) const {
  RaLogBuilder log = SessionOf(CallerOf(node), minute);
  log.LostCarrier();
  log.AppendTo(bbs_.root() / "RA" / ("NODE" + std::to_string(node) + ".LOG"));
}

void NodeBbs::WriteConfiguration() {
  bbs_.config().WriteTo(bbs_.work());
  bbs_.configRa().WriteTo(bbs_.root() / "RA");
}

KivoRun NodeBbs::RunOf(int node, const std::string& fakeTime) const {
  return KivoRun{bbs_.work(),
                 {{"KIVO_DRIVES", "C=" + bbs_.root().string()}, {"TASK", std::to_string(node)}},
                 {},
                 fakeTime};
}

std::vector<KivoResult> NodeBbs::RunTogether(const std::vector<KivoRun>& runs) {
  // Sized before any thread starts, so each thread fills its own element without a lock and no
  // reallocation moves it.
  std::vector<KivoResult> results(runs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = RunKivo(runs[i]); });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

NodeBbs::Outcome NodeBbs::Observe() const {
  Outcome outcome;
  for (const PostedMessage& m : bbs_.Posted()) {
    std::ostringstream text;
    text << m.area << " from " << m.from << " to " << m.to << " \"" << m.subject << "\" " << m.text;
    outcome.messages.push_back(text.str());
  }
  std::sort(outcome.messages.begin(), outcome.messages.end());

  const std::vector<uint8_t> users = ReadFileBytes(bbs_.UsersFile());
  constexpr size_t kRecord = 1016;
  // Records keep their file order, and a tail shorter than 1016 bytes is left out: 2032 bytes give
  // records at 0 and 1016.
  for (size_t at = 0; at + kRecord <= users.size(); at += kRecord) {
    outcome.users.emplace_back(users.begin() + static_cast<long>(at),
                               users.begin() + static_cast<long>(at + kRecord));
  }

  const OwnedRecord<StateRecord> state = bbs_.State();
  for (int index = 890; index <= 946; ++index) {
    if (StateRecord::IsCounterIndex(index)) outcome.counters.push_back(state->counter(index));
  }

  outcome.log = bbs_.LogTexts();
  std::sort(outcome.log.begin(), outcome.log.end());
  return outcome;
}

}  // namespace kivo::test
