#include "editor/reports/report_file.h"

#include <cstdint>
#include <span>
#include <string>

#include "platform/dos_error.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"
#include "platform/whole_file.h"

namespace kivo::editor {

namespace {

constexpr int kDirectoryTries = 4;

void MakeDirectories(std::string_view directory) {
  if (directory.empty() || directory.back() == ':') return;
  for (int attempt = 0; attempt < kDirectoryTries; ++attempt) {
    if (MakeDirectoryPath(directory)) return;
  }
}

}  // namespace

std::string_view DirectoryOf(std::string_view dosPath) {
  const size_t separator = dosPath.find_last_of("\\/");
  if (separator == std::string_view::npos) return {};
  return dosPath.substr(0, separator);
}

void WriteReportFile(std::string_view dosPath, std::string_view bytes) {
  const std::string file(dosPath);
  MakeDirectories(DirectoryOf(dosPath));

  // A file that is there but may not be written (read-only, or a directory) refuses the
  // report as a rewrite of it would; the rename alone would replace it regardless.
  {
    SharedFile existing;
    const ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, existing);
    if (!rc.ok() && rc.code() != dos::kFileNotFound) throw RuntimeError(rc.code(), file, "open");
  }

  const std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size());
  const WholeFileResult written = WriteWholeFile(dosPath, {content});
  if (written.createFailed) throw RuntimeError(written.code.code(), file, "create");
  if (!written.code.ok()) throw RuntimeError(runtime::kDiskWrite, file, "write");
}

}  // namespace kivo::editor
