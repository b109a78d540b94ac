// One engine run at a time per installation.
//
// The runs of several nodes hand the caller, the message numbers and the counters over through
// the one KIVO.DAT, so two runs at once would post about each other's callers and lose each
// other's counts. Every run therefore holds the installation's run lock (platform/run_lock.h,
// KIVO.LCK in the current directory) from before its first use of the shared files to its end.
// A run that finds the lock held shows "Waiting for node N" and goes on as soon as it is free;
// a wait of more than a minute is logged once.
//
// Nobody waits on someone else's program: while a scheduled external program runs, the lock is
// let go (KIVO.DAT then holds what the run holds), and when the program returns it is taken
// again and KIVO.DAT read afresh, since another node may have changed it meanwhile.
#pragma once

#include "engine/run_context.h"

namespace kivo {

// Takes the lock for the run, waiting as long as another run holds it. A lock file that cannot
// be opened or made ends the run with the run-time error of the open.
void TakeInstallationLock(RunContext& ctx);

// Lets the lock go for a while: KIVO.DAT is written first, so it holds what the run holds.
void ReleaseInstallationLock(RunContext& ctx);
// Takes the lock again after ReleaseInstallationLock and reads KIVO.DAT afresh.
void RetakeInstallationLock(RunContext& ctx);

// Runs `work` with the lock let go, then takes it again and reads KIVO.DAT afresh.
template <class Work>
void WithInstallationLockReleased(RunContext& ctx, Work work) {
  ReleaseInstallationLock(ctx);
  work();
  RetakeInstallationLock(ctx);
}

}  // namespace kivo
