// Commits of several files at once per second: CommitTogether against the same files committed
// one by one, and against the file system's own pace, one file appended and committed alone.
//
//   commit_bench [commits] [rounds]     (defaults 200, 15)
//
// A save writes 3 files (JAM) or up to 6 (Hudson) and commits them together. Every commit here
// first appends 300 bytes to each file, as a save appends a message. The sides, measured in
// turns round after round on the same files:
//   - one file appended and committed (fdatasync) alone: what no commit of several files can
//     beat, the floor the ratios are taken against;
//   - each file committed in turn (SharedFile::Commit);
//   - the write-back of every file started (sync_file_range), then each file committed in
//     turn: how CommitTogether worked before its commits ran at the same time;
//   - CommitTogether.
// It runs on the temporary directory's file system and on tmpfs (/dev/shm), where commits
// cost next to nothing and what remains is the overhead of each way.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/commit_together.h"
#include "platform/shared_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kivo::bench::Fail;

constexpr size_t kAppendSize = 300;

// The files of one place, each open twice: as a SharedFile to commit and as a descriptor that
// appends (and commits, for the sides that call fdatasync themselves).
class Files {
 public:
  Files(const fs::path& dir, size_t count) : shared_(count) {
    for (size_t i = 0; i < count; ++i) {
      const fs::path path = dir / ("FILE" + std::to_string(i) + ".DAT");
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0) Fail("cannot create " + path.string());
      fds_.push_back(fd);
      if (kivo::SharedFile::Open(path.string(), kivo::ShareMode::kReadWrite, shared_[i]) != 0) {
        Fail("cannot open " + path.string());
      }
      pointers_.push_back(&shared_[i]);
    }
  }
  ~Files() {
    for (int fd : fds_) close(fd);
  }
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  void Append() const {
    static const std::string bytes(kAppendSize, 'x');
    for (int fd : fds_) {
      if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        Fail("an append failed");
      }
    }
  }

  const std::vector<int>& fds() const { return fds_; }
  std::vector<kivo::SharedFile*>& shared() { return pointers_; }

 private:
  std::vector<int> fds_;
  std::vector<kivo::SharedFile> shared_;
  std::vector<kivo::SharedFile*> pointers_;
};

void CommitInTurn(std::vector<kivo::SharedFile*>& files) {
  for (kivo::SharedFile* file : files) {
    if (file->Commit() != 0) Fail("a commit failed");
  }
}

void StartWriteBackThenCommitInTurn(const std::vector<int>& fds) {
  for (int fd : fds) (void)sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  for (int fd : fds) {
    if (fdatasync(fd) != 0) Fail("a commit failed");
  }
}

void RunIn(const fs::path& base, const char* where, size_t fileCount, int commits, int rounds) {
  kivo::test::TempDir dir(base);
  fs::create_directories(dir.path() / "alone");
  fs::create_directories(dir.path() / "together");
  Files alone(dir.path() / "alone", 1);
  Files files(dir.path() / "together", fileCount);

  // One round of a side: `commits` times an append to its files and `commit`; the rate.
  auto side = [commits](const Files& appended, std::function<void()> commit) {
    return [&appended, commit, commits] {
      const double seconds = kivo::bench::SecondsOf([&] {
        for (int n = 0; n < commits; ++n) {
          appended.Append();
          commit();
        }
      });
      return commits / seconds;
    };
  };
  const std::vector<std::function<double()>> sides = {
      side(alone, [&] { CommitInTurn(alone.shared()); }),
      side(files, [&] { CommitInTurn(files.shared()); }),
      side(files, [&] { StartWriteBackThenCommitInTurn(files.fds()); }),
      side(files,
           [&] {
             if (kivo::CommitTogether(files.shared()) != 0) Fail("CommitTogether failed");
           }),
  };
  const std::vector<std::vector<double>> rates = kivo::bench::InTurns(rounds, sides);

  using kivo::bench::Median;
  using kivo::bench::MedianRatio;
  const char* names[] = {"one file alone", "each file in turn", "write-back started, in turn",
                         "CommitTogether"};
  std::printf("commit, %zu files, %d commits a round, %d rounds, on %s\n", fileCount, commits,
              rounds, where);
  for (size_t i = 0; i < sides.size(); ++i) {
    std::printf("  %-30s %10.1f commits/s   ratio to one file alone %.3f\n", names[i],
                Median(rates[i]), MedianRatio(rates[i], rates[0]));
  }
  std::printf("  CommitTogether / write-back started, in turn   %.3f\n",
              MedianRatio(rates[3], rates[2]));
  std::printf("  CommitTogether / each file in turn             %.3f\n",
              MedianRatio(rates[3], rates[1]));
}

}  // namespace

int main(int argc, char** argv) {
  const int commits = argc > 1 ? std::atoi(argv[1]) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  if (commits <= 0 || rounds <= 0) Fail("usage: commit_bench [commits] [rounds]");
  for (size_t count : {3, 6}) {
    RunIn(fs::temp_directory_path(), "the temporary directory's file system", count, commits,
          rounds);
    if (const auto memory = kivo::bench::MemoryDirectory()) {
      RunIn(*memory, "tmpfs", count, commits, rounds);
    }
  }
  return 0;
}
