#include "engine/users_ranged_search.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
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
constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();

// One range of records: [begin, end); the last one's end is kToTheEnd.
struct Range {
  int64_t begin = 0;
  int64_t end = kToTheEnd;
};

// What the ranged reads of one range came to.
struct RangeOutcome {
  int64_t foundAt = -1;  // the first record of the range that holds the name
  int64_t readUpTo = 0;  // the records from the range's begin up to this one hold other names
};

// The lowest index of a range that holds the name; the ranges behind it need not read on.
class FirstFound {
 public:
  explicit FirstFound(int ranges) : index_(ranges) {}
  bool Before(int range) const { return index_.load(std::memory_order_relaxed) < range; }
  void At(int range) {
    int current = index_.load(std::memory_order_relaxed);
    while (range < current && !index_.compare_exchange_weak(current, range)) {
    }
  }

 private:
  std::atomic<int> index_;
};

// A read at `offset` of what the page cache holds, taking an interrupted call again: the bytes
// read, or -1 (also when the bytes are not in the cache). Where the file system cannot tell
// what it holds in the cache (tmpfs, which holds everything in memory; a network file system),
// `fromCacheOnly` is cleared and the file is read plainly from then on.
ssize_t ReadAt(int fd, uint8_t* buffer, size_t size, int64_t offset, bool& fromCacheOnly) {
  iovec piece{buffer, size};
  for (;;) {
    const ssize_t n =
        preadv2(fd, &piece, 1, static_cast<off_t>(offset), fromCacheOnly ? RWF_NOWAIT : 0);
    if (n >= 0) return n;
    if (errno == EOPNOTSUPP && fromCacheOnly) {
      fromCacheOnly = false;
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

void SearchRange(int fd, const Range& range, std::string_view name, size_t blockRecords,
                 uint8_t* buffer, int index, FirstFound& firstFound, RangeOutcome& outcome) {
  bool fromCacheOnly = true;
  outcome.readUpTo = range.begin;
  for (int64_t first = range.begin; first < range.end;) {
    if (firstFound.Before(index)) return;
    const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(blockRecords), range.end - first);
    const size_t bytes = static_cast<size_t>(wanted * kRecordBytes);
    const ssize_t got = ReadAt(fd, buffer, bytes, first * kRecordBytes, fromCacheOnly);
    // A failed read, a block not in the cache, the end of the file: the ordinary reads take
    // the range on from here.
    if (got <= 0) return;
    const int64_t whole = got / kRecordBytes;
    for (int64_t i = 0; i < whole; ++i) {
      if (UserRecord(buffer + i * kRecordBytes, UserRecord::kSize).NameEquals(name)) {
        outcome.foundAt = first + i;
        firstFound.At(index);
        return;
      }
    }
    first += whole;
    outcome.readUpTo = first;
    // The rest of the block is not in the cache, or the file ends in it.
    if (static_cast<size_t>(got) < bytes) return;
  }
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

ResultCode SearchInRanges(const std::string& hostPath, int64_t fileSize, int64_t firstRecordNo,
                          std::string_view name, int ranges, size_t blockRecords,
                          const ReadRecordsOn& readOn, int64_t& foundAt) {
  foundAt = -1;
  if (const int err = InjectedFileFault(FileOp::kRead); err != 0) {
    return DosErrorFromErrno(err, IoDirection::kRead);
  }
  bool endOfFile = false;
  const Descriptor file(hostPath);
  if (file.get() < 0) return readOn(firstRecordNo, kToTheEnd, foundAt, endOfFile);

  blockRecords = std::max<size_t>(1, blockRecords);
  const int64_t records = std::max<int64_t>(0, fileSize / kRecordBytes - firstRecordNo);
  const std::vector<Range> cut =
      CutIntoRanges(firstRecordNo, records, std::max(1, ranges), blockRecords);
  const size_t blockBytes = blockRecords * UserRecord::kSize;
  const std::unique_ptr<uint8_t[]> buffers(new uint8_t[cut.size() * blockBytes]);
  std::vector<RangeOutcome> outcomes(cut.size());
  for (size_t i = 0; i < cut.size(); ++i) outcomes[i].readUpTo = cut[i].begin;
  FirstFound firstFound(static_cast<int>(cut.size()));
  const auto search = [&](size_t i) {
    SearchRange(file.get(), cut[i], name, blockRecords, buffers.get() + i * blockBytes,
                static_cast<int>(i), firstFound, outcomes[i]);
  };
  {
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < cut.size(); ++i) {
      try {
        threads.emplace_back(search, i);
      } catch (const std::system_error&) {
        break;  // the ranges left without a thread are read the ordinary way
      }
    }
    search(0);
  }  // the threads are joined here

  for (size_t i = 0; i < cut.size(); ++i) {
    const RangeOutcome& outcome = outcomes[i];
    if (outcome.foundAt >= 0) {
      foundAt = outcome.foundAt;
      return ResultCode::Success();
    }
    if (outcome.readUpTo < cut[i].end) {
      const ResultCode rc = readOn(outcome.readUpTo, cut[i].end, foundAt, endOfFile);
      if (!rc.ok() || foundAt >= 0 || endOfFile) return rc;
    }
  }
  return ResultCode::Success();
}
int RangesWorthFor(int64_t bytes) {
  // The processors this process may run on (a cpuset or `taskset` may allow fewer than the
  // machine has).
  cpu_set_t allowed;
  const int64_t processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                                 ? CPU_COUNT(&allowed)
                                 : static_cast<int64_t>(std::thread::hardware_concurrency());
  const int64_t ranges = std::min<int64_t>(
      {processors, kMaxRangedSearchThreads, std::max<int64_t>(0, bytes) / kMinRangedSearchBytes});
  return static_cast<int>(std::max<int64_t>(1, ranges));
}

}  // namespace kivo
