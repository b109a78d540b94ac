/*
 * Opens a base file, notes its size once and serves reads bounded by that size, so bytes appended
 * later stay out of reach. Failures become ListerError.
 */
#include "lister/base_file.h"

#include <utility>

#include "lister/lister_error.h"
#include "platform/dos_path.h"
#include "platform/error_words.h"

namespace kivo::lister {

BaseFile BaseFile::Open(const std::string& dosPath) {
  const HostPath host = ResolveDosPath(dosPath);
  // Used for messages; the open below resolves `dosPath` itself.
  const std::string name = host.error == 0 ? host.path : dosPath;
  SharedFile file;
  const ResultCode opened = SharedFile::Open(dosPath, ShareMode::kReadOnly, file);
  if (!opened.ok()) {
    throw ListerError("cannot open " + name + ": " + ErrorWords(opened.code()));
  }
  const int64_t size = file.Size();
  if (size < 0) {
    throw ListerError("cannot read " + name + ": " + ErrorWords(dos::kReadFault));
  }
  return BaseFile(std::move(file), name, static_cast<uint64_t>(size));
}

std::vector<uint8_t> BaseFile::ReadAt(uint64_t offset, size_t length) {
  if (offset >= size_) return {};
  // Subtracting avoids the overflow `offset + length` could have. With size 100, offset 90 and
  // length 20, 10 bytes are read.
  const uint64_t available = size_ - offset;
  std::vector<uint8_t> bytes(available < length ? static_cast<size_t>(available) : length);
  size_t got = 0;
  ResultCode result = file_.Seek(offset);
  if (result.ok()) result = file_.Read(bytes.data(), bytes.size(), got);
  if (!result.ok()) {
    throw ListerError("cannot read " + name_ + ": " + ErrorWords(result.code()));
  }
  // The file may have shrunk since its size was noted, so keep only what arrived.
  bytes.resize(got);
  return bytes;
}

std::string JoinDosPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  const char last = directory.back();
  // After a bare "C:" an added slash would mean the drive's root instead of its current directory.
  if (last == '/' || last == '\\' || last == ':') return directory + name;
  return directory + "/" + name;
}

}  // namespace kivo::lister
