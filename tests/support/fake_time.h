// Running a child program at a time of the test's choosing, under libfaketime.
//
// The library is preloaded into the child alone (LD_PRELOAD) and reads the time from FAKETIME,
// both set in the child's environment. No wrapper program runs in between: the `faketime`
// wrapper makes a shared semaphore in /dev/shm named after its process id and gives up when a
// stale one of that name is left over from another program, which made runs fail at random.
// Without the wrapper (FAKETIME_SHARED unset) libfaketime keeps its start time per process and
// makes no shared object at all.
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

// The same variables as words for a shell command line ("NAME='value' ..." with a blank at
// the end), so that only the command they stand before runs under libfaketime.
std::string FakeTimeShellPrefix(const std::string& moment);

}  // namespace kivo::test
