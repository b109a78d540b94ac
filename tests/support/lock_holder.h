// Byte-range locks held by another process, for tests of our locking against other nodes and
// tossers: a forked child takes a write lock with its own descriptor (an OFD lock like ours or
// a classic POSIX record lock like jamlib-based tossers take) and keeps it until told to let
// go; a fake clock can let it go after a number of retry pauses.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <ostream>

#include "platform/clock.h"

namespace kivo::test {

enum class LockKind { kOfd, kClassic };

// "OFD" or "classic".
const char* LockKindName(LockKind kind);
void PrintTo(LockKind kind, std::ostream* out);

// Takes a write lock on [start, start + length) of `fd` without waiting; true when granted.
bool RawLock(int fd, LockKind kind, off_t start, off_t length);

// A child process that holds a write lock on [start, start + length) of a file until Release()
// or destruction. held() is false when the child could not open the file or take the lock.
class LockHolder {
 public:
  LockHolder(const std::filesystem::path& file, LockKind kind, off_t start, off_t length);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return held_; }
  // Makes the child drop its lock and returns once it has; later calls do nothing.
  void Release();

 private:
  pid_t pid_ = -1;
  int command_ = -1;
  int reply_ = -1;
  bool held_ = false;
};

// A fake clock that releases the holder's lock at the nth retry pause, as if the other process
// finished meanwhile.
class ReleasingClock : public FakeClock {
 public:
  ReleasingClock(LockHolder& holder, int releaseAt, LocalDateTime now = {})
      : FakeClock(now), holder_(holder), releaseAt_(releaseAt) {}
  void Pause(std::chrono::milliseconds duration) override;
  int pauses() const { return pauses_; }

 private:
  LockHolder& holder_;
  int releaseAt_;
  int pauses_ = 0;
};

}  // namespace kivo::test
