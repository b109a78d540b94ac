// Committing several files to disk at once: the commit of a save that wrote more than one file.
//
// Each file is committed as SharedFile::Commit commits it, by its own fdatasync, and the answer
// is 0 only when every one of them is on disk; no file system is synced as a whole and no
// weaker call stands in for a commit. What differs from committing them one by one is that the
// commits run at the same time: the write-back of every file is started first (sync_file_range,
// which only starts writes and promises nothing), then the caller and worker threads of a small
// pool, parked between commits, each fdatasync a file. Commits that run together share the
// disk's cache flushes (the block layer merges flushes that wait together), where commits in
// turn would each wait for a flush of their own. A job goes to whoever takes it first, the
// caller included, so the caller never waits for a worker that has yet to wake.
//
// The pool is made at the first commit of two files or more and lives as long as the process;
// its threads block every signal. A forked child does not use its parent's pool (it makes one
// of its own), and a call made while another thread is using the pool commits its files in
// turn. Files on a file system kept in memory (tmpfs, ramfs), where a commit returns at once,
// are committed in turn by the caller: waking workers would cost more than the commits.
//
// Measured on ext4 with a write-back disk cache (bench/commit_bench.cpp, 300 bytes appended
// to each file per commit, medians of 15 rounds, three runs, commits/s as a ratio of one file
// appended and committed alone, noisy to about +-0.05): 3 files 0.56-0.59, 6 files 0.35-0.44
// with this pool; write-back started then fdatasync in turn 0.37-0.46 and 0.25-0.39;
// fdatasync in turn 0.32-0.33 and 0.18-0.23; io_uring (one ring per process, every
// IORING_OP_FSYNC submitted in one io_uring_enter, with or without linked sync_file_range)
// 0.40-0.45 and 0.31-0.40, its io-wq workers waking no faster than ours while the caller
// only waits; a pool whose every worker must take its own file 0.51-0.54 and 0.35-0.41 (and on
// tmpfs 20 times slower than committing in turn: the caller waits for workers to wake).
// Waiting for every worker to be awake before anyone commits, or spinning for the workers'
// answers, lost to sleeping on a futex.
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
