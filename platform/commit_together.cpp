#include "platform/commit_together.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <linux/magic.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_faults.h"

namespace kivo {

namespace {

// The descriptors of the files to commit, and each one's errno once committed (0 when it is
// on disk). A descriptor of -1 is not committed: its error is known already.
struct Batch {
  std::vector<int> fds;
  std::vector<int> errors;
};

void CommitOne(Batch& batch, size_t index) {
  const int fd = batch.fds[index];
  if (fd >= 0 && fdatasync(fd) != 0) batch.errors[index] = errno;
}

void FutexWait(std::atomic<uint32_t>& word, uint32_t expected) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr,
          nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>& word, int count) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr,
          nullptr, 0);
}

// Worker threads, parked between commits, that commit files beside the caller. The caller
// posts a batch, wakes as many workers as there are files beyond its own, and takes jobs from
// the batch itself; a job is claimed by whoever comes first, so a worker that wakes late only
// finds the batch done. The caller returns once every claimed job is finished: a worker only
// touches a batch while holding a job of it.
//
// Which jobs are free is one word: the batch's generation, its size and the next free index.
// A job is claimed by advancing the index in that word, which fails for a worker that saw a
// batch since finished and replaced.
class CommitPool {
 public:
  static constexpr size_t kMaxWorkers = 7;
  static constexpr size_t kMaxJobs = 0xFFFF;

  // Commits every descriptor of `batch` into its error; at most kMaxJobs of them.
  void CommitAll(Batch& batch) {
    const uint64_t count = batch.fds.size();
    Grow(static_cast<size_t>(count - 1));
    batch_ = &batch;
    completed_.store(0, std::memory_order_relaxed);
    ++generation_;
    jobs_.store((generation_ << 32) | (count << 16), std::memory_order_release);
    wake_.fetch_add(1, std::memory_order_release);
    FutexWake(wake_, static_cast<int>(std::min<uint64_t>(count - 1, workers_.size())));
    DoJobs(/*isWorker=*/false);
    for (uint32_t done; (done = completed_.load(std::memory_order_acquire)) != count;) {
      FutexWait(completed_, done);
    }
  }

  // The pools a forked child inherited without their threads: never used again, kept so that
  // their memory stays reachable.
  CommitPool* retiredBefore = nullptr;

 private:
  // Starts workers until there are `wanted` (or kMaxWorkers). A worker blocks every signal, so
  // that signals meant for the process reach the threads of the system itself. Should a thread
  // not start, the caller commits what no worker takes.
  void Grow(size_t wanted) {
    wanted = std::min(wanted, kMaxWorkers);
    if (workers_.size() >= wanted) return;
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
      while (workers_.size() < wanted) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  void Work() {
    for (;;) {
      const uint32_t seen = wake_.load(std::memory_order_acquire);
      DoJobs(/*isWorker=*/true);
      while (wake_.load(std::memory_order_acquire) == seen) FutexWait(wake_, seen);
    }
  }

  // Claims and commits jobs of the current batch until none is free.
  void DoJobs(bool isWorker) {
    uint64_t word = jobs_.load(std::memory_order_acquire);
    for (;;) {
      const uint64_t index = word & 0xFFFF;
      const uint64_t count = (word >> 16) & 0xFFFF;
      if (index >= count) return;
      if (!jobs_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
        continue;
      }
      Batch& batch = *batch_;
      CommitOne(batch, index);
      const uint64_t done = completed_.fetch_add(1, std::memory_order_acq_rel) + 1;
      if (isWorker && done == count) FutexWake(completed_, 1);
      word = jobs_.load(std::memory_order_acquire);
    }
  }

  std::vector<std::thread> workers_;
  Batch* batch_ = nullptr;
  uint64_t generation_ = 0;
  std::atomic<uint64_t> jobs_{0};
  std::atomic<uint32_t> completed_{0};
  std::atomic<uint32_t> wake_{0};
};

// The pool of this process, made at its first use. A forked child has none of the parent's
// threads: it retires the inherited pool and makes its own when it commits.
std::mutex poolInUse;
CommitPool* pool = nullptr;
CommitPool* retiredPools = nullptr;

void RetireInheritedPool() {
  if (pool == nullptr) return;
  pool->retiredBefore = retiredPools;
  retiredPools = pool;
  pool = nullptr;
}

CommitPool& ThisProcessPool() {
  static const bool watchingForks = [] {
    return pthread_atfork(nullptr, nullptr, RetireInheritedPool) == 0;
  }();
  (void)watchingForks;
  if (pool == nullptr) pool = new CommitPool;
  return *pool;
}

// Whether the file lies on a file system kept in memory, whose commit returns at once: there
// waking workers would cost more than the commits themselves.
bool KeptInMemory(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  return fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
}

void CommitInTurn(Batch& batch) {
  for (size_t i = 0; i < batch.fds.size(); ++i) CommitOne(batch, i);
}

void Commit(Batch& batch) {
  const auto committed =
      std::count_if(batch.fds.begin(), batch.fds.end(), [](int fd) { return fd >= 0; });
  // The files of one save lie together: the first tells where they are. In memory, neither
  // an early start of the write-back nor workers have anything to gain.
  const auto first =
      std::find_if(batch.fds.begin(), batch.fds.end(), [](int fd) { return fd >= 0; });
  if (first == batch.fds.end() || KeptInMemory(*first)) {
    CommitInTurn(batch);
    return;
  }
  // Only a start: an error here shows again in the commit, which is what answers.
  for (int fd : batch.fds) {
    if (fd >= 0) (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  if (committed < 2 || batch.fds.size() > CommitPool::kMaxJobs) {
    CommitInTurn(batch);
    return;
  }
  // Another thread committing at the same time (or a fork made while one did) leaves the
  // pool to it: these files are then committed in turn.
  std::unique_lock<std::mutex> lock(poolInUse, std::try_to_lock);
  if (!lock.owns_lock()) {
    CommitInTurn(batch);
    return;
  }
  ThisProcessPool().CommitAll(batch);
}

}  // namespace

ResultCode CommitTogether(std::span<SharedFile* const> files) {
  Batch batch;
  batch.fds.reserve(files.size());
  batch.errors.assign(files.size(), 0);
  for (size_t i = 0; i < files.size(); ++i) {
    int fd = files[i]->fd_;
    if (fd < 0) {
      batch.errors[i] = EBADF;
    } else if (const int injected = InjectedFileFault(FileOp::kSync); injected != 0) {
      batch.errors[i] = injected;
      fd = -1;
    }
    batch.fds.push_back(fd);
  }
  Commit(batch);
  for (int err : batch.errors) {
    if (err == EBADF) return dos::kInvalidHandle;
    if (err != 0) return DosErrorFromErrno(err, IoDirection::kWrite);
  }
  return ResultCode::Success();
}

}  // namespace kivo
