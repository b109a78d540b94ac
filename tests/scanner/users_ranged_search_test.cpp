// The search of USERS.BBS in ranges read by several threads: the first record holding the name
// whatever the cut, what the ranges leave to the ordinary reads (the end of the file, a file
// that grew or shrank while it was searched, one that cannot be opened), the fault hook's one
// read, and UsersFile::Find over a file large enough for its ranged part.
#include "engine/users_ranged_search.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/users_bbs.h"
#include "platform/file_faults.h"
#include "tests/support/temp_dir.h"
#include "tools/users_builder.h"

namespace kivo::test {
namespace {

constexpr int64_t kRecord = static_cast<int64_t>(kUserRecordSize);
constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();

// A users file whose record i is named by `names` (every other record "User i"), with a
// trailing partial record that holds "Partial" as far as it goes. By default it lies in memory
// (tmpfs) where there is such a file system, whose reads never wait for a disk, so that the
// ranged reads read every block.
struct NamedUsers {
  TempDir dir;
  std::filesystem::path file = dir / "USERS.BBS";
  std::vector<std::string> names;

  NamedUsers(int64_t count, const std::vector<std::pair<int64_t, std::string>>& placed,
             const std::filesystem::path& base = FastScratchBase())
      : dir(base) {
    for (int64_t i = 0; i < count; ++i) names.push_back("User " + std::to_string(i));
    for (const auto& [at, name] : placed) names[static_cast<size_t>(at)] = name;
    UsersBuilder users;
    for (const std::string& name : names) users.Add(name);
    std::vector<uint8_t> partial = UserRecordBytes(UserSpec{.name = "Partial"}, count);
    partial.resize(100);
    users.TrailingBytes(partial);
    users.WriteTo(file);
  }
  int64_t size() const { return static_cast<int64_t>(std::filesystem::file_size(file)); }
  int64_t records() const { return static_cast<int64_t>(names.size()); }
  // The answer of reading record by record from `first` on.
  int64_t FirstFrom(int64_t first, const std::string& name) const {
    for (int64_t i = first; i < records(); ++i) {
      if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
  }
};

// The ordinary reads of a test: record by record from the names, noting what they were asked
// to read.
struct OrdinaryReads {
  OrdinaryReads(const NamedUsers& of, std::string sought) : users(of), name(std::move(sought)) {}

  const NamedUsers& users;
  std::string name;
  std::vector<std::pair<int64_t, int64_t>> asked;
  ResultCode answer = ResultCode::Success();

  ReadRecordsOn reader() {
    return [this](int64_t first, int64_t end, int64_t& foundAt, bool& endOfFile) {
      asked.emplace_back(first, end);
      foundAt = -1;
      for (int64_t i = first; i < end && i < users.records(); ++i) {
        if (users.names[static_cast<size_t>(i)] == name) {
          foundAt = i;
          return answer;
        }
      }
      endOfFile = end > users.records();
      return answer;
    };
  }
};

TEST(UsersRangedSearch, FindsTheFirstRecordHoldingTheNameWhateverTheCut) {
  // Duplicates sit in different ranges and on block and range boundaries for most cuts below.
  const std::vector<std::pair<int64_t, std::string>> placed = {
      {0, "At Start"}, {41, "Twice"},  {150, "Twice"},  {42, "Boundary"},
      {299, "Last"},   {99, "Thrice"}, {100, "Thrice"}, {270, "Thrice"}};
  const std::vector<std::string> names = {"At Start", "Twice", "Boundary", "Last",  "Thrice",
                                          "Partial",  "twice", "",         "Nobody"};
  // In memory, and on the disk's file system, whose cache the ranged reads ask; there a block
  // could have left the cache, so only the answer is certain.
  for (const bool inMemory : {true, false}) {
    const NamedUsers users(300, placed,
                           inMemory
                               ? FastScratchBase()
                               : std::filesystem::path(std::filesystem::temp_directory_path()));
    for (const int ranges : {1, 2, 3, 7, 40}) {
      for (const size_t block : {1u, 5u, 64u, 1000u}) {
        for (const int64_t first : {0, 42, 101}) {
          for (const std::string& name : names) {
            SCOPED_TRACE(name + ", from " + std::to_string(first) + ", " + std::to_string(ranges) +
                         " ranges of blocks of " + std::to_string(block) +
                         (inMemory ? "" : ", on the disk"));
            OrdinaryReads ordinary{users, name};
            int64_t foundAt = -2;
            ASSERT_TRUE(SearchInRanges(users.file.string(), users.size(), first, name, ranges,
                                       block, ordinary.reader(), foundAt)
                            .ok());
            EXPECT_EQ(foundAt, users.FirstFrom(first, name));
            // The ranges read every record; the ordinary reads take only the end of the file,
            // when no range holds the name.
            using Asked = std::vector<std::pair<int64_t, int64_t>>;
            if (inMemory) {
              EXPECT_EQ(ordinary.asked,
                        (foundAt >= 0 ? Asked{} : Asked{{users.records(), kToTheEnd}}));
            }
          }
        }
      }
    }
  }
}

TEST(UsersRangedSearch, WhatTheRangesLeaveIsReadTheOrdinaryWay) {
  const NamedUsers users(200, {{150, "Late"}, {195, "Later"}});
  const std::string path = users.file.string();
  using Asked = std::vector<std::pair<int64_t, int64_t>>;
  struct Case {
    const char* what;
    std::string path;
    int64_t fileSize;  // as the search starts
    std::string name;
    int64_t foundAt;
    Asked asked;
  } cases[] = {
      // The last range reads on to the end of the file, however far it has grown.
      {"grown", path, 100 * kRecord, "Later", 195, {}},
      {"grown, not there", path, 100 * kRecord, "Nobody", -1, {{200, kToTheEnd}}},
      // Cut for 400 records into [0, 96), [96, 200), [200, 296) and [296, ...): the third range
      // comes up short where the file now ends, the ordinary reads find the end there, and the
      // search ends with them; a record before it settles the search first.
      {"shrunk", path, 2 * users.size(), "Nobody", -1, {{200, 296}}},
      {"shrunk, found before", path, 2 * users.size(), "Late", 150, {}},
      // A file the search cannot open is read the ordinary way from the search's start.
      {"cannot be opened",
       (users.dir / "GONE.BBS").string(),
       users.size(),
       "Late",
       150,
       {{7, kToTheEnd}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrdinaryReads ordinary{users, c.name};
    int64_t foundAt = -2;
    const int64_t first = std::string(c.what) == "cannot be opened" ? 7 : 0;
    ASSERT_TRUE(
        SearchInRanges(c.path, c.fileSize, first, c.name, 4, 8, ordinary.reader(), foundAt).ok());
    EXPECT_EQ(foundAt, c.foundAt);
    EXPECT_EQ(ordinary.asked, c.asked);
  }

  // A failed ordinary read is the search's answer.
  OrdinaryReads failing{users, "Nobody"};
  failing.answer = ResultCode(30);
  int64_t foundAt = -2;
  EXPECT_EQ(
      SearchInRanges(path, 2 * users.size(), 0, "Nobody", 4, 8, failing.reader(), foundAt).code(),
      30);
}

TEST(UsersRangedSearch, PassesTheFaultHookAsOneRead) {
  const NamedUsers users(100, {{90, "Caller"}});
  OrdinaryReads ordinary{users, "Caller"};
  int64_t foundAt = -2;
  ResetFileOpCounts();
  ASSERT_TRUE(SearchInRanges(users.file.string(), users.size(), 0, "Caller", 4, 4,
                             ordinary.reader(), foundAt)
                  .ok());
  EXPECT_EQ(foundAt, 90);
  EXPECT_EQ(FileOpCount(FileOp::kRead), 1u);

  ScopedFileFault fault(FileOp::kRead, 1, EIO);
  EXPECT_EQ(SearchInRanges(users.file.string(), users.size(), 0, "Caller", 4, 4, ordinary.reader(),
                           foundAt)
                .code(),
            30);  // read fault
  EXPECT_EQ(FileFaultsFired(), 1u);
}

TEST(UsersRangedSearch, FindOverALargeFileAnswersAsRecordByRecord) {
  // Large enough for a ranged part behind the records read block by block first, on a machine
  // with several processors (on one, Find reads it all block by block, with the same answers).
  constexpr int64_t kHead = UsersFile::kSearchHeadRecords;
  constexpr int64_t kUsers = kHead + 2 * (kMinRangedSearchBytes / kRecord) + 500;
  const NamedUsers users(kUsers, {{17, "Early"},
                                  {kHead - 1, "Head End"},
                                  {kHead, "Past Head"},
                                  {9000, "Twice"},
                                  {kUsers - 3, "Twice"},
                                  {kUsers - 1, "Last"}});
  UsersFile file;
  ASSERT_TRUE(file.Open(users.file.string()).ok());
  for (const std::string name :
       {"Early", "Head End", "Past Head", "Twice", "Last", "Partial", "Nobody", "User 12345"}) {
    SCOPED_TRACE(name);
    int64_t recordNo = -2;
    OwnedUserRecord record;
    ASSERT_TRUE(file.Find(name, recordNo, record.view()).ok());
    EXPECT_EQ(recordNo, users.FirstFrom(0, name));
    if (recordNo >= 0) {
      EXPECT_EQ(record->name(), name);
    }
  }

  // A failed read anywhere answers its error: in the records read block by block, or in the
  // ranged search's one read behind them.
  constexpr uint64_t kHeadReads = kHead / static_cast<int64_t>(UsersFile::kBlockRecords);
  for (const uint64_t nth : {uint64_t{1}, kHeadReads, kHeadReads + 1}) {
    SCOPED_TRACE(nth);
    ScopedFileFault fault(FileOp::kRead, nth, EIO);
    int64_t recordNo = -2;
    OwnedUserRecord record;
    EXPECT_EQ(file.Find("Last", recordNo, record.view()).code(), 30);
  }
  ASSERT_TRUE(file.Close().ok());
}

}  // namespace
}  // namespace kivo::test
