/*
 * Moves the whole configuration between memory and the working copy, turning each failed step into
 * a RuntimeError that names the file and the operation.
 */
#include "editor/ui/working_copy.h"

#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo::editor {

void LoadWorkingCopy(KivoConfig& config) {
  const ResultCode code = config.Load(kWorkingCopyName);
  if (!code.ok()) throw RuntimeError(code.code(), std::string(kWorkingCopyName), "open");
}

void StoreWorkingCopy(const KivoConfig& config) {
  const std::string name(kWorkingCopyName);
  SharedFile file;
  const ResultCode opened = SharedFile::Open(kWorkingCopyName, ShareMode::kReadWrite, file);
  if (!opened.ok()) throw RuntimeError(opened.code(), name, "open");
  const std::vector<uint8_t> image = config.Image();
  // The write is tried only after the seek succeeded; a failure of either is reported as the same
  // disk write error.
  if (!file.Seek(0).ok() || !file.Write(image.data(), image.size()).ok()) {
    throw RuntimeError(runtime::kDiskWrite, name, "write");
  }
  // Closing is checked too, so a failure at this last step is not taken for a completed store.
  if (!file.Close().ok()) throw RuntimeError(runtime::kDiskWrite, name, "close");
}

}  // namespace kivo::editor
