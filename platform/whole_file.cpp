#include "platform/whole_file.h"

#include <atomic>
#include <cstdio>
#include <random>

#include "platform/dos_error.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

// The directory part of a DOS path, as a prefix that a file name can follow: up to the last
// separator, or the drive ("C:") of "C:KIVO.CFG", or nothing for a bare name.
std::string_view DirectoryPrefix(std::string_view dosPath) {
  size_t sep = dosPath.find_last_of("\\/");
  if (sep != std::string_view::npos) return dosPath.substr(0, sep + 1);
  if (dosPath.size() >= 2 && dosPath[1] == ':') return dosPath.substr(0, 2);
  return {};
}

}  // namespace

std::string TemporaryNameBeside(std::string_view dosPath) {
  static std::atomic<uint32_t> counter{std::random_device{}()};
  std::string prefix(DirectoryPrefix(dosPath));
  for (;;) {
    char name[16];
    std::snprintf(name, sizeof name, "KV%06X.TMP",
                  static_cast<unsigned>(counter.fetch_add(1) & 0xFFFFFF));
    std::string candidate = prefix + name;
    if (!FileExists(candidate)) return candidate;
  }
}

WholeFileResult WriteWholeFile(std::string_view dosPath,
                               std::initializer_list<std::span<const uint8_t>> pieces) {
  const std::string tempPath = TemporaryNameBeside(dosPath);
  SharedFile temp;
  if (ResultCode rc = SharedFile::Create(tempPath, temp); !rc.ok()) return {rc, true};

  auto fail = [&](ResultCode rc) -> WholeFileResult {
    if (temp.isOpen()) (void)temp.Close();
    (void)DeleteFile(tempPath);
    return {rc.ok() ? ResultCode(dos::kWriteFault) : rc, false};
  };
  for (std::span<const uint8_t> piece : pieces) {
    if (ResultCode rc = temp.Write(piece.data(), piece.size()); !rc.ok()) return fail(rc);
  }
  // The data must be on disk before the rename makes it the target.
  if (ResultCode rc = temp.Commit(); !rc.ok()) return fail(rc);
  if (ResultCode rc = temp.Close(); !rc.ok()) return fail(rc);
  if (ResultCode rc = ReplaceFile(tempPath, dosPath); !rc.ok()) return fail(rc);
  return {};
}

}  // namespace kivo
