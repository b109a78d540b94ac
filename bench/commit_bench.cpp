// Experimental: ways of committing several files at once, against one file committed alone.
//
//   commit_bench [commits] [rounds]     (defaults 200, 9)
#include <fcntl.h>
#include <liburing.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"
#include "platform/commit_together.h"
#include "platform/shared_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kivo::bench::Fail;

void FutexWait(std::atomic<uint32_t>& word, uint32_t expected) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr,
          nullptr, 0);
}
void FutexWake(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
          0);
}

// A pool of parked workers, each fdatasync'ing one file of a batch.
class Pool {
 public:
  explicit Pool(size_t workers) : slots_(workers) {
    for (size_t i = 0; i < workers; ++i) {
      threads_.emplace_back([this, i] { Run(slots_[i]); });
    }
  }
  ~Pool() {
    for (Slot& s : slots_) {
      s.fd = -2;
      s.generation.fetch_add(1);
      FutexWake(s.generation);
    }
    for (std::thread& t : threads_) t.join();
  }
  // fds[0] by the caller, the others by workers.
  void SyncAll(const std::vector<int>& fds, bool startWriteBack) {
    if (startWriteBack) {
      for (int fd : fds) (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    const size_t others = fds.size() - 1;
    pending_.store(static_cast<uint32_t>(others));
    for (size_t i = 0; i < others; ++i) {
      slots_[i].fd = fds[i + 1];
      slots_[i].generation.fetch_add(1);
      FutexWake(slots_[i].generation);
    }
    if (fdatasync(fds[0]) != 0) Fail("fdatasync");
    for (uint32_t left; (left = pending_.load()) != 0;) FutexWait(pending_, left);
  }

 private:
  struct Slot {
    std::atomic<uint32_t> generation{0};
    int fd = -1;
  };
  void Run(Slot& slot) {
    uint32_t seen = 0;
    for (;;) {
      uint32_t g;
      while ((g = slot.generation.load()) == seen) FutexWait(slot.generation, seen);
      seen = g;
      if (slot.fd == -2) return;
      if (fdatasync(slot.fd) != 0) Fail("fdatasync in pool");
      if (pending_.fetch_sub(1) == 1) FutexWake(pending_);
    }
  }
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::atomic<uint32_t> pending_{0};
};

// Work shared between the caller and parked workers: the caller posts the batch, wakes the
// workers and takes jobs itself; what no worker took in time, the caller does.
class StealingPool {
 public:
  explicit StealingPool(size_t workers) {
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~StealingPool() {
    stop_.store(true);
    wake_.fetch_add(1);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&wake_), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr,
            nullptr, 0);
    for (std::thread& t : threads_) t.join();
  }
  void SyncAll(const std::vector<int>& fds, bool startWriteBack, bool wakeFirst,
               bool spin = false) {
    const uint64_t n = fds.size();
    for (size_t i = 0; i < n; ++i) fds_[i] = fds[i];
    completed_.store(0);
    ++gen_;
    word_.store((gen_ << 32) | (n << 16));
    auto wake = [&] {
      wake_.fetch_add(1);
      syscall(SYS_futex, reinterpret_cast<uint32_t*>(&wake_), FUTEX_WAKE_PRIVATE,
              static_cast<int>(std::min<uint64_t>(n - 1, threads_.size())), nullptr, nullptr, 0);
    };
    if (wakeFirst) wake();
    if (startWriteBack) {
      for (int fd : fds) (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (!wakeFirst) wake();
    Work();
    if (spin) {
      for (int i = 0; completed_.load() != n && i < 2000000; ++i) __builtin_ia32_pause();
    }
    for (uint32_t c; (c = completed_.load()) != n;) FutexWait(completed_, c);
  }

 private:
  // Claims and does jobs of the current batch until none is left.
  void Work() {
    for (;;) {
      uint64_t w = word_.load();
      uint64_t index, n;
      do {
        index = w & 0xFFFF;
        n = (w >> 16) & 0xFFFF;
        if (index >= n) return;
      } while (!word_.compare_exchange_weak(w, w + 1));
      if (fdatasync(fds_[index]) != 0) Fail("fdatasync");
      if (completed_.fetch_add(1) + 1 == n) FutexWake(completed_);
    }
  }
  void Run() {
    uint32_t seen = wake_.load();
    for (;;) {
      uint32_t w;
      while ((w = wake_.load()) == seen) FutexWait(wake_, seen);
      seen = w;
      if (stop_.load()) return;
      Work();
    }
  }
  std::vector<std::thread> threads_;
  int fds_[16]{};
  uint64_t gen_ = 0;
  std::atomic<uint64_t> word_{0};
  std::atomic<uint32_t> completed_{0};
  std::atomic<uint32_t> wake_{0};
  std::atomic<bool> stop_{false};
};

// A pool with knobs: whether workers must be awake before anyone commits, whether the caller
// spins for completion.
class KnobPool {
 public:
  explicit KnobPool(size_t workers) : count_(workers) {
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Run(i); });
  }
  ~KnobPool() {
    stop_.store(true);
    wake_.fetch_add(1);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&wake_), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr,
            nullptr, 0);
    for (std::thread& t : threads_) t.join();
  }
  void SyncAll(const std::vector<int>& fds, bool barrier, bool spin) {
    const uint32_t n = static_cast<uint32_t>(fds.size());
    for (size_t i = 0; i < n; ++i) fds_[i] = fds[i];
    n_ = n;
    ready_.store(0);
    completed_.store(0);
    go_.store(!barrier);
    wake_.fetch_add(1);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&wake_), FUTEX_WAKE_PRIVATE,
            static_cast<int>(n - 1), nullptr, nullptr, 0);
    for (int fd : fds) (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (barrier) {
      for (int i = 0; ready_.load() != n - 1 && i < 200000; ++i) __builtin_ia32_pause();
      go_.store(true);
    }
    if (fdatasync(fds[0]) != 0) Fail("fdatasync");
    if (spin) {
      for (int i = 0; completed_.load() != n - 1 && i < 2000000; ++i) __builtin_ia32_pause();
    }
    for (uint32_t c; (c = completed_.load()) != n - 1;) FutexWait(completed_, c);
  }

 private:
  void Run(size_t i) {
    uint32_t seen = wake_.load();
    for (;;) {
      uint32_t w;
      while ((w = wake_.load()) == seen) FutexWait(wake_, seen);
      seen = w;
      if (stop_.load()) return;
      if (i + 1 >= n_) continue;
      ready_.fetch_add(1);
      for (int k = 0; !go_.load() && k < 400000; ++k) __builtin_ia32_pause();
      if (fdatasync(fds_[i + 1]) != 0) Fail("fdatasync");
      if (completed_.fetch_add(1) + 1 == n_ - 1) FutexWake(completed_);
    }
  }
  size_t count_;
  std::vector<std::thread> threads_;
  int fds_[16]{};
  std::atomic<uint32_t> n_{0};
  std::atomic<uint32_t> ready_{0};
  std::atomic<uint32_t> completed_{0};
  std::atomic<bool> go_{false};
  std::atomic<uint32_t> wake_{0};
  std::atomic<bool> stop_{false};
};

class Ring {
 public:
  Ring() {
    if (io_uring_queue_init(16, &ring_, 0) != 0) Fail("io_uring_queue_init");
  }
  ~Ring() { io_uring_queue_exit(&ring_); }
  void SyncAll(const std::vector<int>& fds, bool linkedWriteBack) {
    unsigned expected = 0;
    for (int fd : fds) {
      if (linkedWriteBack) {
        io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
        io_uring_prep_sync_file_range(sqe, fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        sqe->flags |= IOSQE_IO_LINK;
        ++expected;
      }
      io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
      io_uring_prep_fsync(sqe, fd, IORING_FSYNC_DATASYNC);
      ++expected;
    }
    if (io_uring_submit_and_wait(&ring_, expected) < 0) Fail("io_uring_submit_and_wait");
    for (unsigned done = 0; done < expected; ++done) {
      io_uring_cqe* cqe = nullptr;
      if (io_uring_wait_cqe(&ring_, &cqe) != 0) Fail("io_uring_wait_cqe");
      if (cqe->res < 0) Fail("an fsync by io_uring failed");
      io_uring_cqe_seen(&ring_, cqe);
    }
  }

 private:
  io_uring ring_{};
};

struct Files {
  std::vector<int> fds;
  std::vector<kivo::SharedFile> shared;
  std::vector<kivo::SharedFile*> pointers;
};

Files OpenFiles(const fs::path& dir, size_t count) {
  Files files;
  files.shared.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const fs::path path = dir / ("FILE" + std::to_string(i));
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create " + path.string());
    files.fds.push_back(fd);
    if (kivo::SharedFile::Open(path.string(), kivo::ShareMode::kReadWrite, files.shared[i]) != 0) {
      Fail("cannot open " + path.string());
    }
  }
  for (kivo::SharedFile& f : files.shared) files.pointers.push_back(&f);
  return files;
}

void Append(const std::vector<int>& fds) {
  static const std::string bytes(300, 'x');
  for (int fd : fds) {
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      Fail("append");
    }
  }
}

void RunIn(const fs::path& base, const char* where, size_t fileCount, int commits, int rounds) {
  kivo::test::TempDir dir(base);
  Files files = OpenFiles(dir.path(), fileCount);
  const fs::path alonePath = dir.path() / "ALONE";
  const int alone = open(alonePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Pool pool(fileCount - 1);
  Ring ring;
  KnobPool knob(fileCount - 1);
  StealingPool stealing(fileCount - 1);

  auto rate = [&](auto commit) {
    return [&, commit] {
      const double seconds = kivo::bench::SecondsOf([&] {
        for (int n = 0; n < commits; ++n) {
          Append(files.fds);
          commit();
        }
      });
      return commits / seconds;
    };
  };
  struct Method {
    const char* name;
    std::function<double()> side;
  };
  std::vector<Method> methods = {
      {"one file alone",
       [&] {
         const double seconds = kivo::bench::SecondsOf([&] {
           for (int n = 0; n < commits; ++n) {
             Append({alone});
             if (fdatasync(alone) != 0) Fail("fdatasync");
           }
         });
         return commits / seconds;
       }},
      {"each fdatasync in turn", rate([&] {
         for (int fd : files.fds) {
           if (fdatasync(fd) != 0) Fail("fdatasync");
         }
       })},
      {"CommitTogether (pool, stealing)", rate([&] {
         if (kivo::CommitTogether(files.pointers) != 0) Fail("CommitTogether");
       })},
      {"pool", rate([&] { pool.SyncAll(files.fds, false); })},
      {"write-back started, pool", rate([&] { pool.SyncAll(files.fds, true); })},
      {"stealing pool, range, wake", rate([&] { stealing.SyncAll(files.fds, true, false); })},
      {"stealing pool, range, wake, spin",
       rate([&] { stealing.SyncAll(files.fds, true, false, true); })},
      {"stealing pool, wake, range", rate([&] { stealing.SyncAll(files.fds, true, true); })},
      {"stealing pool, no range", rate([&] { stealing.SyncAll(files.fds, false, true); })},
      {"knob: plain", rate([&] { knob.SyncAll(files.fds, false, false); })},
      {"knob: barrier", rate([&] { knob.SyncAll(files.fds, true, false); })},
      {"knob: spin", rate([&] { knob.SyncAll(files.fds, false, true); })},
      {"knob: barrier+spin", rate([&] { knob.SyncAll(files.fds, true, true); })},
      {"write-back started, in turn", rate([&] {
         for (int fd : files.fds) (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
         for (int fd : files.fds) {
           if (fdatasync(fd) != 0) Fail("fdatasync");
         }
       })},
      {"io_uring fsyncs", rate([&] { ring.SyncAll(files.fds, false); })},
      {"io_uring linked after range", rate([&] { ring.SyncAll(files.fds, true); })},
  };
  if (const char* only = std::getenv("ONLY")) {
    std::vector<Method> kept = {methods[0]};
    for (size_t i = 1; i < methods.size(); ++i) {
      if (std::string(only).find("," + std::to_string(i) + ",") != std::string::npos) {
        kept.push_back(methods[i]);
      }
    }
    methods = kept;
  }
  std::vector<std::function<double()>> sides;
  for (const Method& m : methods) sides.push_back(m.side);
  const auto figures = kivo::bench::InTurns(rounds, sides);
  std::printf("%zu files, %d commits a round, %d rounds, on %s\n", fileCount, commits, rounds,
              where);
  for (size_t i = 0; i < methods.size(); ++i) {
    std::printf("  %-30s %9.1f commits/s  ratio %.3f\n", methods[i].name,
                kivo::bench::Median(figures[i]), kivo::bench::MedianRatio(figures[i], figures[0]));
  }
  for (int fd : files.fds) close(fd);
  close(alone);
}

}  // namespace

int main(int argc, char** argv) {
  const int commits = argc > 1 ? std::atoi(argv[1]) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
  for (size_t count : {3, 6}) {
    RunIn(fs::temp_directory_path(), "the temporary directory's file system", count, commits,
          rounds);
    if (const auto memory = kivo::bench::MemoryDirectory(); memory && !std::getenv("NO_TMPFS")) {
      RunIn(*memory, "tmpfs", count, commits, rounds);
    }
  }
  return 0;
}
