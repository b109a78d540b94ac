#include "editor/shell/working_copy_claim.h"

#include <string>
#include <vector>

#include "common/kivo_config.h"
#include "editor/shell/config_files.h"
#include "editor/ui/working_copy.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"

namespace kivo::editor {

namespace {

const std::string kName(kWorkingCopyName);

// Open the file, or create it when there is none; two editors creating it at once both end up
// with the one file (a create that finds it made meanwhile opens it instead).
void OpenOrCreate(SharedFile& file) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ResultCode rc = SharedFile::Open(kWorkingCopyName, ShareMode::kReadWrite, file);
    if (rc.ok()) return;
    if (rc.code() != dos::kFileNotFound) throw RuntimeError(rc.code(), kName, "open");
    rc = SharedFile::CreateNew(kWorkingCopyName, file);
    if (rc.ok()) return;
    if (rc.code() != dos::kFileExists) throw RuntimeError(rc.code(), kName, "create");
  }
  throw RuntimeError(dos::kFileExists, kName, "create");
}

}  // namespace

WorkingCopyClaim::Outcome WorkingCopyClaim::Claim() {
  OpenOrCreate(file_);
  if (!file_.TryLock(0, static_cast<uint32_t>(KivoConfig::kFileSize)).ok()) {
    (void)file_.Close();
    return Outcome::kInUse;
  }
  return Outcome::kClaimed;
}

void WorkingCopyClaim::Fill() {
  const KivoConfig config = LoadOrCreateConfig();
  const std::vector<uint8_t> image = config.Image();
  if (!file_.Seek(0).ok() || !file_.Write(image.data(), image.size()).ok() ||
      !file_.Truncate(image.size()).ok()) {
    throw RuntimeError(runtime::kDiskWrite, kName, "write");
  }
}

void WorkingCopyClaim::Remove() {
  const ResultCode rc = DeleteFile(kWorkingCopyName);
  (void)file_.Close();
  if (!rc.ok()) throw RuntimeError(rc.code(), kName, "delete");
}

}  // namespace kivo::editor
