// Committing several files to disk at once: the commit of a save that wrote more than one file.
//
// Each file is committed as SharedFile::Commit commits it, by its own fdatasync, and the answer
// is 0 only when every one of them is on disk; no file system is synced as a whole and no
// weaker call stands in for a commit. What differs from committing them one by one is that the
// commits run at the same time: the write-back of every file is started first (sync_file_range,
// which only starts writes and promises nothing), then the caller and worker threads of a small
// pool, parked between commits, each fdatasync a file. Every commit ends with a flush of the
// disk's write cache; flushes asked for together are merged by the block layer (and on a
// journaling file system commits that enter while the journal's commit is pending join it),
// where commits in turn each wait for a flush of their own. A job goes to whoever takes it first,
// the caller included, so the caller never waits for a worker that has yet to wake.
//
// The pool is made at the first commit of two files or more and lives as long as the process;
// its threads block every signal. A forked child does not use its parent's pool (it makes one
// of its own), and a call made while another thread is using the pool commits its files in
// turn. Files on a file system kept in memory (tmpfs, ramfs), where a commit returns at once,
// are committed in turn by the caller: waking workers would cost more than the commits.
//
// Measured on ext4 with a write-back disk cache (bench/commit_bench.cpp: 300 bytes appended
// to each file per commit; medians of 15 to 25 rounds, each way in turn; several runs while
// other work loaded the disk), in commits/s as a ratio of one file appended and committed
// alone: this pool 0.53-0.62 for 3 files and 0.32-0.44 for 6; the write-back started, then
// each file committed in turn, 0.41-0.46 and 0.22-0.26 (this pool is 1.3 and 1.5-1.6 times
// as fast); fdatasync in turn 0.32-0.42 and 0.16-0.23. Tried and dropped: io_uring, one ring
// made once per process, every IORING_OP_FSYNC (IORING_FSYNC_DATASYNC) in one io_uring_enter,
// with or without a sync_file_range linked before each: 0.40-0.50 and 0.28-0.40, its io-wq
// workers waking no sooner than ours while the caller only waits, and 3 to 15 times slower
// than commits in turn on tmpfs; a pool whose every worker must do its own file: 0.47-0.65
// and 0.30-0.41, but 10 to 20 times slower on tmpfs (the caller waits for every worker to
// wake); waiting until all workers are awake before anyone commits, or spinning for their
// answers instead of sleeping: slower than sleeping on a futex. On tmpfs the files are
// committed in turn: 0.28 and 0.15 of one file there, against 0.33 and 0.16 for
// SharedFile::Commit in turn, the difference being the fstatfs that tells where they are.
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
