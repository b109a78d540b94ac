// The search of a large part of USERS.BBS for the first record holding a name, by several
// threads at once, for UsersFile::Find (engine/users_bbs.h).
//
// Copying a file of some 60 MB out of the page cache takes one processor several milliseconds,
// the most of a per-caller run; a few processors copying a range each take a fraction of it.
// The records from the search's start on are cut into ranges of whole blocks, and each range is
// read by a thread of its own (the calling thread takes the first), block after block, with
// plain reads of one descriptor of the file opened for the search; the ranges' answers are then
// taken in file order, so that the answer is the one reading record by record gives: the first
// record holding the name.
//
// The reads are made outside SharedFile, whose fault hook serves one thread: the search asks
// the hook once, on the calling thread before it reads, as one read operation of the whole
// search, and a fault answers that read's error. Where the search cannot vouch for what it read
// it says where reading record by record must go on: from the start of the first range whose
// read failed or came up short before the range's end (the file shrank while it was read), or
// from the search's start when the file cannot be opened or no thread can be had. The last range
// reads on to the end of the file, however far it has grown; a trailing piece shorter than a
// record is no user. A range behind the one that settles the answer stops at its next block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result_code.h"

namespace kivo {

// Where a ranged search leaves the search for a name.
struct RangedSearch {
  ResultCode error = ResultCode::Success();  // the fault hook's answer for the search's read
  // Without an error: the first record from the search's start that holds the name (-1 when
  // none does, or when resumeAt is set).
  int64_t foundAt = -1;
  // Without an error: -1 when foundAt is the answer; otherwise the record from which reading
  // record by record goes on (the records before it, from the search's start, hold other names).
  int64_t resumeAt = -1;
};

// Searches the file at `hostPath`, `fileSize` bytes long as the search starts, from record
// `firstRecordNo` on for the first record whose name equals `name` exactly, in `ranges` ranges
// (at least 1) of blocks of `blockRecords` records (at least 1).
[[nodiscard]] RangedSearch SearchInRanges(const std::string& hostPath, int64_t fileSize,
                                          int64_t firstRecordNo, std::string_view name, int ranges,
                                          size_t blockRecords);

// The number of ranges worth cutting `bytes` bytes of records into: one for each processor of
// the machine, up to kMaxRangedSearchThreads, and no more than leaves each range at least
// kMinRangedSearchBytes. Fewer than 2 means a ranged search is not worth its threads.
inline constexpr int kMaxRangedSearchThreads = 8;
inline constexpr int64_t kMinRangedSearchBytes = int64_t{4} << 20;
int RangesWorthFor(int64_t bytes);

}  // namespace kivo
