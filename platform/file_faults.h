// Fault injection for the shared-file layer: the one hook through which every system call of
// SharedFile passes, so a test can make the Nth operation fail and watch what the code above
// does with the error.
//
// Every SharedFile call that reaches the operating system first asks InjectedFileFault() with
// its operation kind; a non-zero answer is taken as the errno of that call, which is then not
// made. Each try counts as one operation: an open retried 150 times is 150 opens, a lock
// refused 150 times is 150 locks.
//
// Typical use, the "loop until no fault fires" test of a writer:
//
//   for (uint64_t n = 1;; ++n) {
//     RestoreFixture();
//     ScopedFileFault fault(FileOp::kAny, n, EIO);   // the nth operation of any kind fails
//     ResultCode rc = SaveSomething();
//     CheckConsistent();  // rc is 0 or an allowed error; the files still read back
//     if (FileFaultsFired() == 0) break;              // n passed the last operation
//   }
//
// Other uses: ArmFileFault(FileOp::kOpen, 1, EACCES, 3) makes the first three opens answer
// "access denied"; times = kFaultForever makes every operation from the nth on fail;
// ResetFileOpCounts() then FileOpCount(FileOp::kLock) counts lock tries.
//
// Crash tests kill the process at an operation instead: ArmFileCrash({FileOp::kWrite,
// FileOp::kSync}, n) makes the nth write or commit from now raise SIGKILL before it is made,
// as a power cut or a kill would stop a run there (run it in a forked child). FileCrashOps()
// counts the operations of those kinds since the crash was armed, so a sweep knows when n has
// passed the last one. A crash is armed beside a fault, independently of it.
//
// One fault is armed at a time; arming again replaces it. The hook keeps plain global state:
// it is only ever asked on the thread that calls the file operation (the few places that
// hand work to threads ask it before they do), and a forked child has its own copy. Disarmed, a
// call costs one counter increment and one test of a flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace kivo {

enum class FileOp : uint8_t {
  kOpen,      // open and create
  kRead,      // one read system call
  kWrite,     // one write system call
  kTruncate,  // setting the file's size
  kLock,      // one try to lock a byte range
  kUnlock,    // unlocking a byte range
  kSync,      // committing the file to disk
  kClose,     // closing the file
  kRename,    // putting a file in another's place
  kAny,       // for arming and counting: every operation of the kinds above
};

inline constexpr uint64_t kFaultForever = std::numeric_limits<uint64_t>::max();

// Arms the fault: counting from now (the operation counters restart at zero), the `nth`
// operation of kind `op` (1-based; of any kind for kAny) and the `times - 1` operations of
// that kind after it fail with errno `err`. times = 1 fails once, kFaultForever from then on.
// nth = 0 or times = 0 or err = 0 arms nothing.
void ArmFileFault(FileOp op, uint64_t nth, int err, uint64_t times = 1);
// The same for operations of any of `kinds`, counted together: ArmFileFault({FileOp::kWrite,
// FileOp::kSync}, n, EIO) fails the nth write or commit.
void ArmFileFault(std::initializer_list<FileOp> kinds, uint64_t nth, int err, uint64_t times = 1);
// Disarms the fault and restarts the operation counters.
void DisarmFileFaults();
// Restarts the operation counters and the count of fired faults, leaving the fault as it is.
void ResetFileOpCounts();

// Operations of `op` (all kinds for kAny) since the last arm, disarm or reset.
uint64_t FileOpCount(FileOp op);
// How many operations the armed fault has failed since it was armed.
uint64_t FileFaultsFired();

// Arms a fault for the lifetime of the object; disarms on destruction.
class ScopedFileFault {
 public:
  ScopedFileFault(FileOp op, uint64_t nth, int err, uint64_t times = 1) {
    ArmFileFault(op, nth, err, times);
  }
  ~ScopedFileFault() { DisarmFileFaults(); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

// Arms the crash: the `nth` operation (1-based) of one of `kinds` from now kills the process
// with SIGKILL before it is made. nth = 0 arms nothing (the operations are still counted).
void ArmFileCrash(std::initializer_list<FileOp> kinds, uint64_t nth);
// Operations of the armed crash's kinds since it was armed.
uint64_t FileCrashOps();

// The hook, called by the shared-file layer before each operation: counts it and answers the
// errno it must fail with, or 0 to go ahead.
int InjectedFileFault(FileOp op);

}  // namespace kivo
