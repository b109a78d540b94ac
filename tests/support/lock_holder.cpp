/*
 * Forks a child that write-locks a byte range of a file and talks to the parent over two pipes, so
 * that tests meet a lock owned by another process. The child reports in one byte whether it got
 * the lock, then blocks until a command byte or end of file arrives, unlocks and confirms.
 * ReleasingClock sets off that release from within a retry pause.
 */
#include "tests/support/lock_holder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivo::test {

const char* LockKindName(LockKind kind) { return kind == LockKind::kOfd ? "OFD" : "classic"; }

void PrintTo(LockKind kind, std::ostream* out) { *out << LockKindName(kind); }

bool RawLock(int fd, LockKind kind, off_t start, off_t length) {
  // F_OFD_SETLK fails with EINVAL unless l_pid is 0, hence the empty braces.
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return fcntl(fd, kind == LockKind::kOfd ? F_OFD_SETLK : F_SETLK, &range) == 0;
}

LockHolder::LockHolder(const std::filesystem::path& file, LockKind kind, off_t start,
                       off_t length) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(toChild[1]);
    close(fromChild[0]);
    const int fd = open(file.c_str(), O_RDWR);
    const char held = fd >= 0 && RawLock(fd, kind, start, length) ? 'L' : 'F';
    (void)!write(fromChild[1], &held, 1);
    char command;
    (void)!read(toChild[0], &command, 1);  // a byte or end of file: release
    // Closing the descriptor drops either kind of lock; "U" follows it so that Release() does not
    // return while the lock is held.
    close(fd);
    (void)!write(fromChild[1], "U", 1);
    _exit(0);
  }
  close(toChild[0]);
  close(fromChild[1]);
  command_ = toChild[1];
  reply_ = fromChild[0];
  char held = 0;
  held_ = read(reply_, &held, 1) == 1 && held == 'L';
}

LockHolder::~LockHolder() {
  Release();
  if (reply_ >= 0) close(reply_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void LockHolder::Release() {
  if (command_ < 0) return;
  (void)!write(command_, "R", 1);
  close(command_);
  command_ = -1;
  char done;
  (void)!read(reply_, &done, 1);
}

void ReleasingClock::Pause(std::chrono::milliseconds duration) {
  FakeClock::Pause(duration);
  if (++pauses_ == releaseAt_) holder_.Release();
}

}  // namespace kivo::test
