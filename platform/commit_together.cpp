#include "platform/commit_together.h"

#include <liburing.h>
#include <pthread.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_faults.h"

namespace kivo {

namespace {

constexpr long kTmpfsMagic = 0x01021994;
constexpr long kRamfsMagic = 0x858458f6;
constexpr unsigned kRingEntries = 8;

bool OnMemoryFileSystem(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  const long type = static_cast<long>(fs.f_type);
  return type == kTmpfsMagic || type == kRamfsMagic;
}

// The process's ring, made at its first use. A child made by fork shares its parent's ring, so
// the child makes a ring of its own before it commits anything.
class Ring {
 public:
  static Ring& Instance() {
    static Ring ring;
    return ring;
  }

  // The ring, or none when the kernel offers no io_uring.
  io_uring* Get() {
    if (inherited_) {
      if (ready_) io_uring_queue_exit(&ring_);
      ready_ = false;
      tried_ = false;
      inherited_ = false;
    }
    if (!tried_) {
      tried_ = true;
      ready_ = io_uring_queue_init(kRingEntries, &ring_, 0) == 0;
      if (!registered_) {
        registered_ = pthread_atfork(nullptr, nullptr, [] { Instance().inherited_ = true; }) == 0;
      }
    }
    return ready_ ? &ring_ : nullptr;
  }

  // After a failure of the ring itself: from now on commits go one after the other.
  void GiveUp() {
    if (ready_) io_uring_queue_exit(&ring_);
    ready_ = false;
  }

 private:
  io_uring ring_{};
  bool tried_ = false;
  bool ready_ = false;
  bool registered_ = false;
  bool inherited_ = false;
};

// Issues fdatasync for every descriptor through the ring at once and waits for all; `errors`
// receives each one's errno (0 for success). False when the ring could not be used, in which
// case nothing is known to have been committed.
bool CommitThroughRing(const std::vector<int>& fds, std::vector<int>& errors) {
  io_uring* ring = Ring::Instance().Get();
  if (ring == nullptr || fds.size() > kRingEntries) return false;
  for (size_t i = 0; i < fds.size(); ++i) {
    io_uring_sqe* sqe = io_uring_get_sqe(ring);
    if (sqe == nullptr) {
      Ring::Instance().GiveUp();
      return false;
    }
    io_uring_prep_fsync(sqe, fds[i], IORING_FSYNC_DATASYNC);
    io_uring_sqe_set_data64(sqe, i);
  }
  int submitted = io_uring_submit_and_wait(ring, static_cast<unsigned>(fds.size()));
  if (submitted != static_cast<int>(fds.size())) {
    // Whatever was handed over is waited for before the ring is given up.
    for (int i = 0; i < submitted; ++i) {
      io_uring_cqe* cqe = nullptr;
      if (io_uring_wait_cqe(ring, &cqe) == 0) io_uring_cqe_seen(ring, cqe);
    }
    Ring::Instance().GiveUp();
    return false;
  }
  for (size_t done = 0; done < fds.size(); ++done) {
    io_uring_cqe* cqe = nullptr;
    int rc = 0;
    while ((rc = io_uring_wait_cqe(ring, &cqe)) == -EINTR) {
    }
    if (rc != 0) {
      Ring::Instance().GiveUp();
      return false;
    }
    const uint64_t index = io_uring_cqe_get_data64(cqe);
    if (index < errors.size()) errors[index] = cqe->res < 0 ? -cqe->res : 0;
    io_uring_cqe_seen(ring, cqe);
  }
  return true;
}

}  // namespace

ResultCode CommitTogether(std::span<SharedFile* const> files) {
  std::vector<int> errors(files.size(), 0);
  std::vector<int> fds;
  std::vector<size_t> of;  // the file of each descriptor in `fds`
  for (size_t i = 0; i < files.size(); ++i) {
    const int fd = files[i]->fd_;
    if (fd < 0) {
      errors[i] = EBADF;
      continue;
    }
    if (const int injected = InjectedFileFault(FileOp::kSync); injected != 0) {
      errors[i] = injected;
      continue;
    }
    fds.push_back(fd);
    of.push_back(i);
  }

  std::vector<int> results(fds.size(), 0);
  const bool together =
      fds.size() > 1 && !OnMemoryFileSystem(fds.front()) && CommitThroughRing(fds, results);
  if (!together) {
    for (size_t k = 0; k < fds.size(); ++k) results[k] = fdatasync(fds[k]) == 0 ? 0 : errno;
  }
  for (size_t k = 0; k < fds.size(); ++k) errors[of[k]] = results[k];

  for (int err : errors) {
    if (err == EBADF) return dos::kInvalidHandle;
    if (err != 0) return DosErrorFromErrno(err, IoDirection::kWrite);
  }
  return ResultCode::Success();
}

}  // namespace kivo
