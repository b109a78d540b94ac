// The search of USERS.BBS in ranges read by several threads: the first record holding the name
// whatever the cut, a file that grew or shrank while it was searched, the fault hook's one read,
// and UsersFile::Find over a file large enough for its ranged part.
#include "engine/users_ranged_search.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/users_bbs.h"
#include "platform/file_faults.h"
#include "tests/support/temp_dir.h"
#include "tools/users_builder.h"

namespace kivo::test {
namespace {

constexpr int64_t kRecord = static_cast<int64_t>(kUserRecordSize);

// A users file whose record i is named by `names` (every other record "User i"), with a
// trailing partial record that holds "Partial" as far as it goes.
struct NamedUsers {
  TempDir dir;
  std::filesystem::path file = dir / "USERS.BBS";
  std::vector<std::string> names;

  NamedUsers(int64_t count, const std::vector<std::pair<int64_t, std::string>>& placed) {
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
  // The answer of reading record by record from `first` on.
  int64_t FirstFrom(int64_t first, const std::string& name) const {
    for (size_t i = static_cast<size_t>(first); i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int64_t>(i);
    }
    return -1;
  }
};

TEST(UsersRangedSearch, FindsTheFirstRecordHoldingTheNameWhateverTheCut) {
  // Duplicates sit in different ranges and on block and range boundaries for most cuts below.
  const NamedUsers users(300, {{0, "At Start"},
                               {41, "Twice"},
                               {150, "Twice"},
                               {42, "Boundary"},
                               {299, "Last"},
                               {99, "Thrice"},
                               {100, "Thrice"},
                               {270, "Thrice"}});
  const std::vector<std::string> names = {"At Start", "Twice", "Boundary", "Last",  "Thrice",
                                          "Partial",  "twice", "",         "Nobody"};
  for (const int ranges : {1, 2, 3, 7, 40}) {
    for (const size_t block : {1u, 5u, 64u, 1000u}) {
      for (const int64_t first : {0, 42, 101}) {
        for (const std::string& name : names) {
          SCOPED_TRACE(name + ", from " + std::to_string(first) + ", " + std::to_string(ranges) +
                       " ranges of blocks of " + std::to_string(block));
          const RangedSearch found =
              SearchInRanges(users.file.string(), users.size(), first, name, ranges, block);
          ASSERT_TRUE(found.error.ok());
          EXPECT_EQ(found.resumeAt, -1);
          EXPECT_EQ(found.foundAt, users.FirstFrom(first, name));
        }
      }
    }
  }
}

TEST(UsersRangedSearch, AFileThatGrewOrShrankSinceItsSizeWasTaken) {
  const NamedUsers users(200, {{150, "Late"}, {195, "Later"}});
  const int64_t size = users.size();

  // Grown: the last range reads on to the end of the file.
  const RangedSearch grown = SearchInRanges(users.file.string(), 100 * kRecord, 0, "Later", 4, 8);
  EXPECT_EQ(grown.foundAt, 195);
  EXPECT_EQ(grown.resumeAt, -1);

  // Shrunk: a range before the last one comes up short where the file ends, and the search is
  // handed back there, at the start of the short block, unless a record before it settles it.
  const RangedSearch shrunk = SearchInRanges(users.file.string(), 2 * size, 0, "Nobody", 4, 8);
  EXPECT_EQ(shrunk.foundAt, -1);
  EXPECT_EQ(shrunk.resumeAt, 200);
  const RangedSearch settled = SearchInRanges(users.file.string(), 2 * size, 0, "Late", 4, 8);
  EXPECT_EQ(settled.foundAt, 150);
  EXPECT_EQ(settled.resumeAt, -1);

  // A file that cannot be opened hands the whole search back.
  const RangedSearch missing =
      SearchInRanges((users.dir / "GONE.BBS").string(), size, 7, "Late", 4, 8);
  EXPECT_TRUE(missing.error.ok());
  EXPECT_EQ(missing.foundAt, -1);
  EXPECT_EQ(missing.resumeAt, 7);
}

TEST(UsersRangedSearch, PassesTheFaultHookAsOneRead) {
  const NamedUsers users(100, {{90, "Caller"}});
  ResetFileOpCounts();
  EXPECT_EQ(SearchInRanges(users.file.string(), users.size(), 0, "Caller", 4, 4).foundAt, 90);
  EXPECT_EQ(FileOpCount(FileOp::kRead), 1u);

  ScopedFileFault fault(FileOp::kRead, 1, EIO);
  const RangedSearch failed = SearchInRanges(users.file.string(), users.size(), 0, "Caller", 4, 4);
  EXPECT_EQ(failed.error.code(), 30);  // read fault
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
      EXPECT_EQ(record.view().bytes()[0], name.size());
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
