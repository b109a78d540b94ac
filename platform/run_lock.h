// The run lock of an installation: one engine run at a time in one directory.
//
// Runs on several nodes share the installation's files (the state file above all), and a run
// hands its state over through them; two runs at once would mix their callers up. So a run
// holds this lock from before its first read of the shared state to its end.
//
// The lock is an open-file-description write lock (fcntl) on byte 0 of a lock file of ours,
// created when missing and never deleted. It belongs to the open file, so it dies with the
// process that holds it: a killed run never leaves the installation locked. Being an fcntl
// lock it also reaches the lock manager of an NFS or SMB server, so nodes on several machines
// that share one installation are serialised the same way.
//
// The holder writes a line of its own into the file (its node number and start time), so a
// run that has to wait can say whom it waits for. The file's content means nothing else.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

inline constexpr std::string_view kRunLockFileName = "KIVO.LCK";
inline constexpr std::chrono::milliseconds kRunLockPollInterval{100};

class RunLock {
 public:
  RunLock() = default;
  RunLock(RunLock&&) noexcept = default;
  RunLock& operator=(RunLock&&) noexcept = default;
  ~RunLock() { Release(); }

  // Takes the lock on the lock file `dosPath` and writes `holderText` into it. While another
  // process holds it, calls `waiting` with that holder's text and pauses kRunLockPollInterval
  // through the clock, as long as it takes. Answers 0, or the DOS error of a failed open,
  // create or lock (the lock is then not held).
  [[nodiscard]] ResultCode Acquire(std::string_view dosPath, std::string_view holderText,
                                   const std::function<void(std::string_view holder)>& waiting);
  // Lets the lock go (another run may take it at once). Nothing when it is not held.
  void Release();

  bool held() const { return file_.isOpen(); }

 private:
  SharedFile file_;
};

// The holder's text in the lock file `dosPath` (its first line), empty when there is none.
std::string RunLockHolder(std::string_view dosPath);

}  // namespace kivo
