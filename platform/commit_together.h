// Committing several files to disk at once: the commit of a save that wrote more than one file.
//
// Each file is committed as SharedFile::Commit commits it (fdatasync), and the answer is 0 only
// when every one of them is on disk; no file system is synced as a whole and no weaker call
// stands in for a commit. What differs is how the commits are issued: all together, through
// io_uring, so that the kernel runs them at the same time and a journaling file system joins
// them into one journal commit, instead of waiting for each in turn. Where that cannot help,
// they are issued one after the other: on a file system that keeps its files in memory (tmpfs,
// ramfs), which has nothing to write and whose commits cost less than handing them over; for a
// single file; and when the kernel offers no io_uring (it is then not asked again).
//
// Every file passes the fault hook of file_faults.h (as FileOp::kSync) in the order given,
// before any commit is issued; a fault that fires there is that file's failure.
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
