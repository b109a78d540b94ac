// Committing several files to disk at once: the commit of a save that wrote more than one file.
//
// Each file is committed as SharedFile::Commit commits it (fdatasync), and the answer is 0 only
// when every one of them is on disk; no file system is synced as a whole and no weaker call
// stands in for a commit. What differs from committing them one by one is that the disk gets
// all the files' data together: the write-back of every file is started first, at once
// (sync_file_range, which only starts writes and promises nothing), and the files are then
// committed in turn. The first commit thereby carries the journal transaction that holds every
// file's new blocks and size, and the later ones find little or nothing left to wait for, so a
// journaling file system makes one journal commit of the save. (Handing the commits to the
// kernel all at once, through io_uring or one thread each, was measured too: on ext4 it was
// slower than this, the concurrent commits contending for the journal.)
//
// Every file passes the fault hook of file_faults.h (as FileOp::kSync) in the order given,
// before anything is written back; a fault that fires there is that file's failure.
#pragma once

#include <span>

#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

// Commits every file of `files` to disk: 0 once all are there; otherwise the DOS error of the
// first file, in the order given, whose commit failed (6 for a file that is not open; a failed
// commit is a write fault, 29, unless errno says more). Every file is committed, whatever
// another's commit answers.
[[nodiscard]] ResultCode CommitTogether(std::span<SharedFile* const> files);

}  // namespace kivo
