#include "engine/users_ranged_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/users_bbs.h"
#include "platform/dos_error.h"
#include "platform/file_faults.h"

namespace kivo {

namespace {

constexpr int64_t kRecordBytes = static_cast<int64_t>(UserRecord::kSize);
constexpr int64_t kToTheEnd = -1;

// One range of records: [begin, end), or from begin to the end of the file.
struct Range {
  int64_t begin = 0;
  int64_t end = kToTheEnd;
};

// What the reads of one range came to.
struct RangeOutcome {
  bool done = false;       // the range was read to its end, or to the answer it holds
  int64_t foundAt = -1;    // the first record of the range that holds the name
  int64_t stoppedAt = -1;  // the block whose read failed or came up short
};

// The lowest index of a range that has settled the search (found the name or stopped); the
// ranges behind it need not read on.
class Settled {
 public:
  explicit Settled(int ranges) : index_(ranges) {}
  bool Before(int range) const { return index_.load(std::memory_order_relaxed) < range; }
  void By(int range) {
    int current = index_.load(std::memory_order_relaxed);
    while (range < current && !index_.compare_exchange_weak(current, range)) {
    }
  }

 private:
  std::atomic<int> index_;
};

// A plain read at `offset` that takes an interrupted call again: the bytes read, or -1.
ssize_t ReadAt(int fd, uint8_t* buffer, size_t size, int64_t offset) {
  for (;;) {
    const ssize_t n = pread(fd, buffer, size, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return n;
  }
}

void SearchRange(int fd, const Range& range, std::string_view name, size_t blockRecords,
                 uint8_t* buffer, int index, Settled& settled, RangeOutcome& outcome) {
  const auto settle = [&] {
    outcome.done = true;
    settled.By(index);
  };
  for (int64_t first = range.begin; range.end == kToTheEnd || first < range.end;) {
    if (settled.Before(index)) return;
    const int64_t wanted =
        range.end == kToTheEnd
            ? static_cast<int64_t>(blockRecords)
            : std::min<int64_t>(static_cast<int64_t>(blockRecords), range.end - first);
    const size_t bytes = static_cast<size_t>(wanted * kRecordBytes);
    const ssize_t got = ReadAt(fd, buffer, bytes, first * kRecordBytes);
    if (got < 0) {
      outcome.stoppedAt = first;
      return settle();
    }
    const int64_t whole = got / kRecordBytes;
    for (int64_t i = 0; i < whole; ++i) {
      if (UserRecord(buffer + i * kRecordBytes, UserRecord::kSize).NameEquals(name)) {
        outcome.foundAt = first + i;
        return settle();
      }
    }
    if (static_cast<size_t>(got) < bytes) {
      // The end of the file: where the last range ends; before the end of another range, the
      // file shrank while it was read, and reading record by record takes it from this block.
      if (range.end == kToTheEnd) break;
      outcome.stoppedAt = first;
      return settle();
    }
    first += wanted;
  }
  outcome.done = true;
}

// The ranges of whole blocks from record `first` on, as even as the blocks allow; the last runs
// to the end of the file.
std::vector<Range> CutIntoRanges(int64_t first, int64_t records, int ranges, size_t blockRecords) {
  const auto block = static_cast<int64_t>(blockRecords);
  const int64_t blocks = std::max<int64_t>(1, (records + block - 1) / block);
  std::vector<Range> cut;
  for (int i = 0; i < ranges; ++i) {
    const int64_t from = blocks * i / ranges, to = blocks * (i + 1) / ranges;
    if (from == to) continue;
    cut.push_back({first + from * block, first + to * block});
  }
  cut.back().end = kToTheEnd;
  return cut;
}

// The descriptor of the search, closed when the search ends.
class Descriptor {
 public:
  explicit Descriptor(const std::string& hostPath)
      : fd_(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Descriptor() {
    if (fd_ >= 0) (void)close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

RangedSearch SearchInRanges(const std::string& hostPath, int64_t fileSize, int64_t firstRecordNo,
                            std::string_view name, int ranges, size_t blockRecords) {
  if (const int err = InjectedFileFault(FileOp::kRead); err != 0) {
    return {.error = DosErrorFromErrno(err, IoDirection::kRead)};
  }
  const RangedSearch fromTheStart{.resumeAt = firstRecordNo};
  const Descriptor file(hostPath);
  if (file.get() < 0) return fromTheStart;

  const int64_t records = std::max<int64_t>(0, fileSize / kRecordBytes - firstRecordNo);
  const std::vector<Range> cut =
      CutIntoRanges(firstRecordNo, records, std::max(1, ranges), std::max<size_t>(1, blockRecords));
  const size_t blockBytes = std::max<size_t>(1, blockRecords) * UserRecord::kSize;
  const std::unique_ptr<uint8_t[]> buffers(new uint8_t[cut.size() * blockBytes]);
  std::vector<RangeOutcome> outcomes(cut.size());
  Settled settled(static_cast<int>(cut.size()));
  const auto search = [&](size_t i) {
    SearchRange(file.get(), cut[i], name, std::max<size_t>(1, blockRecords),
                buffers.get() + i * blockBytes, static_cast<int>(i), settled, outcomes[i]);
  };
  {
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < cut.size(); ++i) {
      try {
        threads.emplace_back(search, i);
      } catch (const std::system_error&) {
        // No thread for this range: reading record by record takes the search on from it.
        outcomes[i] = {.done = true, .stoppedAt = cut[i].begin};
        settled.By(static_cast<int>(i));
        break;
      }
    }
    search(0);
  }  // the threads are joined here

  for (size_t i = 0; i < cut.size(); ++i) {
    const RangeOutcome& outcome = outcomes[i];
    if (!outcome.done) return {.resumeAt = cut[i].begin};
    if (outcome.foundAt >= 0) return {.foundAt = outcome.foundAt};
    if (outcome.stoppedAt >= 0) return {.resumeAt = outcome.stoppedAt};
  }
  return {};
}

int RangesWorthFor(int64_t bytes) {
  const auto processors = static_cast<int64_t>(std::thread::hardware_concurrency());
  const int64_t ranges = std::min<int64_t>(
      {processors, kMaxRangedSearchThreads, std::max<int64_t>(0, bytes) / kMinRangedSearchBytes});
  return static_cast<int>(std::max<int64_t>(1, ranges));
}

}  // namespace kivo
