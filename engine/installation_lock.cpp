/*
 * Guards the shared run state with the installation's run lock. Taking and retaking both go
 * through Acquire, which shows the holder's name while it waits and throws when the lock fails.
 * Release and Retake belong in pairs around outside work: the state is saved while the lock is
 * still held and reloaded only once it is held again.
 */
#include "engine/installation_lock.h"

#include <chrono>
#include <string>

#include "common/dates.h"
#include "engine/engine_log.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/run_lock.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

constexpr std::chrono::seconds kLoggedWait{60};

// What the holder writes into the lock file: "node N started MM-DD-YY HH:MM:SS".
std::string HolderText(const RunContext& ctx) {
  const PackedDateTime now = CurrentPackedTime();
  return "node " + ctx.nodeString + " started " + FormatPostDate(now) + " " + FormatPostTime(now);
}

// "node 3" of a holder's text; the whole text when it is not ours.
std::string HolderName(std::string_view holder) {
  const size_t started = holder.find(" started ");
  return std::string(holder.substr(0, started));
}

void Acquire(RunContext& ctx) {
  std::chrono::milliseconds waited{0};
  bool logged = false;
  const ResultCode code =
      ctx.runLock.Acquire(kRunLockFileName, HolderText(ctx), [&](std::string_view holder) {
        const std::string name = holder.empty() ? "another node" : HolderName(holder);
        ctx.screen.ShowAction("Waiting for " + name);
        ctx.screen.Flush();
        if (!logged && waited >= kLoggedWait) {
          LogLine(LogType::kInfo, "Waiting over a minute for " + name + " to finish...",
                  ctx.nodeString);
          logged = true;
        }
        // The wait is summed from the poll interval, not read from a clock, so the minute is an
        // estimate.
        waited += kRunLockPollInterval;
      });
  if (!code.ok()) throw RuntimeError(code.code(), std::string(kRunLockFileName), "lock");
}

}  // namespace

void TakeInstallationLock(RunContext& ctx) { Acquire(ctx); }

void ReleaseInstallationLock(RunContext& ctx) {
  // Saving after the release could overwrite what the next holder has written by then.
  SaveRunState(ctx.state);
  ctx.runLock.Release();
}

void RetakeInstallationLock(RunContext& ctx) {
  Acquire(ctx);
  ReloadRunState(ctx.state);
}

}  // namespace kivo
