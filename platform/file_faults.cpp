#include "platform/file_faults.h"

#include <signal.h>

#include <array>

namespace kivo {

namespace {

constexpr size_t kKinds = static_cast<size_t>(FileOp::kAny);

struct FaultState {
  bool armed = false;
  uint32_t kinds = 0;  // bit k: FileOp k counts towards the fault
  uint64_t first = 0;  // the first failing operation, 1-based
  uint64_t last = 0;   // the last failing operation, inclusive
  int err = 0;
  uint64_t fired = 0;
  std::array<uint64_t, kKinds> counts{};
  uint64_t total = 0;
  uint64_t ofKinds = 0;  // operations of the fault's kinds
};

struct CrashState {
  uint32_t kinds = 0;  // bit k: FileOp k counts
  uint64_t nth = 0;
  uint64_t count = 0;
};

// Constant-initialised, so it is ready before any static constructor could open a file.
constinit FaultState g_state;
constinit CrashState g_crash;

uint32_t KindBit(FileOp op) { return op == FileOp::kAny ? ~0u : 1u << static_cast<unsigned>(op); }

uint32_t KindBits(std::initializer_list<FileOp> kinds) {
  uint32_t bits = 0;
  for (FileOp op : kinds) bits |= KindBit(op);
  return bits;
}

FaultState& State() { return g_state; }

}  // namespace

void ArmFileFault(FileOp op, uint64_t nth, int err, uint64_t times) {
  ArmFileFault({op}, nth, err, times);
}

void ArmFileFault(std::initializer_list<FileOp> kinds, uint64_t nth, int err, uint64_t times) {
  FaultState& s = State();
  ResetFileOpCounts();
  s.armed = nth > 0 && times > 0 && err != 0;
  s.kinds = KindBits(kinds);
  s.first = nth;
  // Saturates, so that kFaultForever (or any count reaching past the end) means "from then on".
  s.last = times - 1 > kFaultForever - nth ? kFaultForever : nth + (times - 1);
  s.err = err;
}

void DisarmFileFaults() {
  State().armed = false;
  ResetFileOpCounts();
}

void ResetFileOpCounts() {
  FaultState& s = State();
  s.counts.fill(0);
  s.total = 0;
  s.ofKinds = 0;
  s.fired = 0;
}

uint64_t FileOpCount(FileOp op) {
  const FaultState& s = State();
  return op == FileOp::kAny ? s.total : s.counts[static_cast<size_t>(op)];
}

uint64_t FileFaultsFired() { return State().fired; }

void ArmFileCrash(std::initializer_list<FileOp> kinds, uint64_t nth) {
  g_crash = CrashState{};
  g_crash.kinds = KindBits(kinds);
  g_crash.nth = nth;
}

uint64_t FileCrashOps() { return g_crash.count; }

int InjectedFileFault(FileOp op) {
  FaultState& s = State();
  if (op == FileOp::kAny) return 0;  // not an operation of its own
  if ((g_crash.kinds & KindBit(op)) != 0 && ++g_crash.count == g_crash.nth) raise(SIGKILL);
  ++s.counts[static_cast<size_t>(op)];
  ++s.total;
  if ((s.kinds & KindBit(op)) == 0) return 0;
  const uint64_t n = ++s.ofKinds;
  if (!s.armed || n < s.first || n > s.last) return 0;
  ++s.fired;
  return s.err;
}

}  // namespace kivo
