// An installation of several nodes for the tests of runs at the same time: the event scenarios'
// installation (tests/events/event_bbs.h) with one RemoteAccess log per node, C:\RA\NODEn.LOG,
// and one caller per node, "Caller n" (security 10).
//
// Carrier-drop slot 1 is active in both parts: the sysop report names the caller, the user
// message is addressed to him, and its action raises his security level by one, so every
// session leaves a trace that tells whose it was in the bases and in USERS.BBS.
#pragma once

#include <string>
#include <vector>

#include "tests/events/event_bbs.h"

namespace kivo::test {

class NodeBbs {
 public:
  explicit NodeBbs(int nodes);

  EventBbs& bbs() { return bbs_; }
  int nodes() const { return nodes_; }
  static std::string CallerOf(int node) { return "Caller " + std::to_string(node); }

  // Appends a session of the node's caller that ends in a lost carrier, logged on at 10:mm.
  void AppendCall(int node, int minute) const;
  // Writes KIVO.CFG and CONFIG.RA as the builders hold them (before the first run).
  void WriteConfiguration();
  // The engine run of a node (TASK=n) at the scenario's moment, or at `fakeTime`.
  KivoRun RunOf(int node, const std::string& fakeTime = EventBbs::kRunTime) const;
  // Runs the given runs all at once, each from a thread of its own, and waits for all.
  static std::vector<KivoResult> RunTogether(const std::vector<KivoRun>& runs);

  // What the installation holds now, in forms that do not depend on the order of the runs:
  // the messages without their numbers, the user records, the counters of KIVO.DAT and the
  // lines of KIVO.LOG, each sorted.
  struct Outcome {
    std::vector<std::string> messages;
    std::vector<std::vector<uint8_t>> users;
    std::vector<uint16_t> counters;
    std::vector<std::string> log;
    bool operator==(const Outcome&) const = default;
  };
  Outcome Observe() const;

 private:
  EventBbs bbs_;
  int nodes_;
};

}  // namespace kivo::test
