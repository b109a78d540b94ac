#include "platform/run_lock.h"

#include "platform/clock.h"
#include "platform/dos_error.h"

namespace kivo {

namespace {

// Opens the lock file, making it when it is missing. Two runs that make it at once both end up
// with the same file: the loser of the exclusive create opens the winner's.
ResultCode OpenLockFile(std::string_view dosPath, SharedFile& file) {
  ResultCode code = SharedFile::Open(dosPath, ShareMode::kReadWrite, file);
  if (code != dos::kFileNotFound) return code;
  code = SharedFile::CreateNew(dosPath, file);
  if (code == dos::kFileExists) code = SharedFile::Open(dosPath, ShareMode::kReadWrite, file);
  return code;
}

}  // namespace

ResultCode RunLock::Acquire(std::string_view dosPath, std::string_view holderText,
                            const std::function<void(std::string_view holder)>& waiting) {
  Release();
  SharedFile file;
  if (ResultCode code = OpenLockFile(dosPath, file); !code.ok()) return code;
  for (;;) {
    const ResultCode code = file.TryLock(0, 1);
    if (code.ok()) break;
    if (code != dos::kLockViolation) return code;
    if (waiting) waiting(RunLockHolder(dosPath));
    CurrentClock().Pause(kRunLockPollInterval);
  }
  // Who holds the lock is only shown to waiting runs, so a failure to say it is no failure.
  // The line is written over the last holder's and the file then cut to its length: the same
  // bytes as emptying the file first, without freeing and allocating its block on every run.
  const std::string line = std::string(holderText) + "\r\n";
  if (file.Seek(0).ok() && file.Write(line.data(), line.size()).ok()) {
    (void)file.Truncate(line.size());
  }
  file_ = std::move(file);
  return ResultCode::Success();
}

void RunLock::Release() {
  if (file_.isOpen()) (void)file_.Close();
}

std::string RunLockHolder(std::string_view dosPath) {
  SharedFile file;
  if (!SharedFile::Open(dosPath, ShareMode::kReadOnly, file).ok()) return {};
  char buffer[128];
  size_t got = 0;
  if (!file.Read(buffer, sizeof buffer, got).ok()) return {};
  std::string text(buffer, got);
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  (void)file.Close();
  return text;
}

}  // namespace kivo
