#include "platform/commit_together.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_faults.h"

namespace kivo {

ResultCode CommitTogether(std::span<SharedFile* const> files) {
  std::vector<int> errors(files.size(), 0);
  std::vector<size_t> committing;  // the files that passed the fault hook
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i]->fd_ < 0) {
      errors[i] = EBADF;
    } else if (const int injected = InjectedFileFault(FileOp::kSync); injected != 0) {
      errors[i] = injected;
    } else {
      committing.push_back(i);
    }
  }
  // Only a start: an error here shows again in the commit, which is what answers.
  for (size_t i : committing) {
    (void)sync_file_range(files[i]->fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (size_t i : committing) {
    if (fdatasync(files[i]->fd_) != 0) errors[i] = errno;
  }
  for (int err : errors) {
    if (err == EBADF) return dos::kInvalidHandle;
    if (err != 0) return DosErrorFromErrno(err, IoDirection::kWrite);
  }
  return ResultCode::Success();
}

}  // namespace kivo
