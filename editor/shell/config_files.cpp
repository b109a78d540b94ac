/*
 * Loads, creates and saves the configuration, and compares its file with the working copy. Failed
 * result codes that are checked here become a RuntimeError with the code, the file name and the
 * operation.
 */
#include "editor/shell/config_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "editor/ui/working_copy.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo::editor {

namespace {

SharedFile OpenForCompare(std::string_view name) {
  SharedFile file;
  const ResultCode rc = SharedFile::Open(name, ShareMode::kReadOnly, file);
  if (!rc.ok()) throw RuntimeError(rc.code(), std::string(name), "open");
  return file;
}

size_t ReadChunk(SharedFile& file, std::string_view name, std::array<uint8_t, kCompareChunk>& to) {
  size_t got = 0;
  const ResultCode rc = file.Read(to.data(), to.size(), got);
  if (!rc.ok()) throw RuntimeError(rc.code(), std::string(name), "read");
  return got;
}

}  // namespace

KivoConfig LoadOrCreateConfig() {
  KivoConfig config;
  const ResultCode rc = config.Load(KivoConfig::kFileName);
  if (rc.ok()) return config;
  // Only a missing file leads to a new one; any other error throws before Save can replace what is
  // there.
  if (rc.code() != dos::kFileNotFound) {
    throw RuntimeError(rc.code(), std::string(KivoConfig::kFileName), "open");
  }
  config.SetCreationValues();
  config.Save(KivoConfig::kFileName);
  return config;
}

void SaveWorkingCopyAsConfig() {
  KivoConfig config;
  LoadWorkingCopy(config);
  config.Save(KivoConfig::kFileName);
}

bool WorkingCopyDiffers() {
  SharedFile workingCopy = OpenForCompare(kWorkingCopyName);
  SharedFile config = OpenForCompare(KivoConfig::kFileName);
  std::array<uint8_t, kCompareChunk> a;
  std::array<uint8_t, kCompareChunk> b;
  for (;;) {
    const size_t gotA = ReadChunk(workingCopy, kWorkingCopyName, a);
    const size_t gotB = ReadChunk(config, KivoConfig::kFileName, b);
    // Unequal counts mean that one file ended first.
    if (gotA != gotB) return true;
    // Both files ended together with no difference found. Two equal files of 7168 bytes get here
    // in the second round, when both reads give 0.
    if (gotA == 0) return false;
    if (std::memcmp(a.data(), b.data(), gotA) != 0) return true;
  }
}

}  // namespace kivo::editor
