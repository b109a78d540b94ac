#include "platform/file_faults.h"

#include <array>

namespace kivo {

namespace {

constexpr size_t kKinds = static_cast<size_t>(FileOp::kAny);

struct FaultState {
  bool armed = false;
  FileOp op = FileOp::kAny;
  uint64_t first = 0;  // the first failing operation, 1-based
  uint64_t last = 0;   // the last failing operation, inclusive
  int err = 0;
  uint64_t fired = 0;
  std::array<uint64_t, kKinds> counts{};
  uint64_t total = 0;
};

// Constant-initialised, so it is ready before any static constructor could open a file.
constinit FaultState g_state;

FaultState& State() { return g_state; }

}  // namespace

void ArmFileFault(FileOp op, uint64_t nth, int err, uint64_t times) {
  FaultState& s = State();
  ResetFileOpCounts();
  s.armed = nth > 0 && times > 0 && err != 0;
  s.op = op;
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
  s.fired = 0;
}

uint64_t FileOpCount(FileOp op) {
  const FaultState& s = State();
  return op == FileOp::kAny ? s.total : s.counts[static_cast<size_t>(op)];
}

uint64_t FileFaultsFired() { return State().fired; }

int InjectedFileFault(FileOp op) {
  FaultState& s = State();
  if (op == FileOp::kAny) return 0;  // not an operation of its own
  const uint64_t ofKind = ++s.counts[static_cast<size_t>(op)];
  const uint64_t ofAll = ++s.total;
  if (!s.armed) return 0;
  if (s.op != FileOp::kAny && s.op != op) return 0;
  const uint64_t n = s.op == FileOp::kAny ? ofAll : ofKind;
  if (n < s.first || n > s.last) return 0;
  ++s.fired;
  return s.err;
}

}  // namespace kivo
