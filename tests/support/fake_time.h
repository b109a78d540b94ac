// Running a child program at a time of the test's choosing, under libfaketime.
//
// The library is preloaded into the child alone (LD_PRELOAD) and reads the time from FAKETIME,
// both set in the child's environment. No wrapper program runs in between: the `faketime`
// wrapper makes a shared semaphore in /dev/shm named after its process id and gives up when a
// stale one of that name is left over from another program, which made runs fail at random.
// Without the wrapper libfaketime still makes a shared memory object and a semaphore of its own
// per process, named after the process id (/dev/shm/faketime_shm_PID, sem.faketime_sem_PID),
// and removes them at exit. A process that is killed leaves them behind, and a later process
// that happens to get the same id then fails to start ("shm_open failed"). So a child removes
// the leftovers of its own id before it starts the program (RemoveFakeTimeLeftoversOfThisPid):
// whoever made them is dead, since the id is now the child's.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kivo::test {

// The libfaketime library to preload, or empty when it is not installed. KIVO_LIBFAKETIME
// names another one.
std::filesystem::path LibFaketimePath();

// The variables (name, value) that make a child run under libfaketime at `moment`, in
// libfaketime's FAKETIME format ("@2026-12-05 10:00:00 x1000": starting at that moment,
// running a thousand times as fast): LD_PRELOAD with the library before any preload the test
// itself runs with, FAKETIME, and the option that lets a sanitizer build accept a library
// preloaded ahead of its runtime. Empty when libfaketime is not installed.
std::vector<std::pair<std::string, std::string>> FakeTimeVariables(const std::string& moment);

// Removes libfaketime's shared objects named after this process's id, left by a dead process
// that had the same id. Async-signal-safe: for a forked child before it execs the program.
void RemoveFakeTimeLeftoversOfThisPid();

// A prefix for a shell command line (ending in a blank) that runs the command standing behind
// it, and only that command, under libfaketime: a small shell that removes the leftovers of its
// own process id and then becomes the command with the variables set, keeping the id.
std::string FakeTimeShellPrefix(const std::string& moment);

}  // namespace kivo::test
