// The search of a large part of USERS.BBS for the first record holding a name, by several
// threads at once, for UsersFile::Find (engine/users_bbs.h).
//
// Copying a file of some 60 MB out of the page cache takes one processor several milliseconds,
// the most of a per-caller run; a few processors copying a range each take a fraction of it.
// The records from the search's start on are cut into ranges of whole blocks, and each range is
// read by a thread of its own (the calling thread takes the first), block after block, with
// plain reads of one descriptor of the file opened for the search. Their answers are then taken
// in file order, so that the answer is the one reading record by record gives: the first record
// holding the name.
//
// The ranged reads take only what the page cache holds (RWF_NOWAIT, where the file system knows
// it): a file that must come from the disk is read in one sweep, not in as many places at once
// as there are ranges, which a rotating disk would answer with a seek for every block. Whatever
// a range did not read (a block that is not in the cache, a read that failed, came up short or
// found the file shorter than at the start, a range without a thread, a file the search cannot
// open) is read record by record by `readOn`, on the calling thread, before the ranges behind
// it are taken; and when `readOn` reaches the end of the file there, that is the end of the
// search. The last range reads on to the end of the file, however far it has grown, and hands
// the end itself to `readOn`, so that a trailing piece shorter than a record is read as the
// records before it are.
//
// The ranged reads are made outside SharedFile, whose fault hook serves one thread: the search
// asks the hook once, on the calling thread before it reads, as one read operation of the whole
// search, and a fault answers that read's error. What `readOn` reads passes the hook as its own
// reads do. A range behind one holding the name stops at its next block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result_code.h"

namespace kivo {

// Reads the records [first, end) in file order the ordinary way (end INT64_MAX: to the end of
// the file), stopping at the first one holding the name: answers 0 or the DOS error of a failed
// read, with `foundAt` that record (or -1) and `endOfFile` true when the whole records ran out
// before `end`.
using ReadRecordsOn =
    std::function<ResultCode(int64_t first, int64_t end, int64_t& foundAt, bool& endOfFile)>;

// Searches the file at `hostPath`, `fileSize` bytes long as the search starts, from record
// `firstRecordNo` on for the first record whose name equals `name` exactly, in `ranges` ranges
// (at least 1) of blocks of `blockRecords` records (at least 1). Answers 0 with `foundAt` that
// record (-1 when no record holds the name), or the DOS error of the search's read or of a read
// by `readOn`.
[[nodiscard]] ResultCode SearchInRanges(const std::string& hostPath, int64_t fileSize,
                                        int64_t firstRecordNo, std::string_view name, int ranges,
                                        size_t blockRecords, const ReadRecordsOn& readOn,
                                        int64_t& foundAt);

// The number of ranges worth cutting `bytes` bytes of records into: one for each processor the
// process may run on, up to kMaxRangedSearchThreads, and no more than leaves each range at least
// kMinRangedSearchBytes. Fewer than 2 means a ranged search is not worth its threads.
inline constexpr int kMaxRangedSearchThreads = 8;
inline constexpr int64_t kMinRangedSearchBytes = int64_t{4} << 20;
int RangesWorthFor(int64_t bytes);

}  // namespace kivo
