// One file of a message base, opened for reading only: the lister never writes, locks or
// creates anything.
//
// The path is DOS-style and goes through the path resolver like every path of the system, so
// drive letters of KIVO_DRIVES work and the names are found in any letter case (KIVO writes
// MSGHDR.BBS and BASE.JHR, tossers write base.jhr). Every failure throws ListerError with the
// file's path and the reason in words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace kivo::lister {

class BaseFile {
 public:
  // Opens an existing file; throws ListerError "cannot open PATH: REASON".
  static BaseFile Open(const std::string& dosPath);

  // The host path when it could be resolved, for messages.
  const std::string& name() const { return name_; }
  uint64_t size() const { return size_; }

  // The bytes [offset, offset + length) as far as the file holds them (fewer, or none, past
  // its end). Throws ListerError on a read error.
  std::vector<uint8_t> ReadAt(uint64_t offset, size_t length);
  std::vector<uint8_t> ReadAll() { return ReadAt(0, static_cast<size_t>(size_)); }

 private:
  BaseFile(SharedFile file, std::string name, uint64_t size)
      : file_(std::move(file)), name_(std::move(name)), size_(size) {}

  SharedFile file_;
  std::string name_;
  uint64_t size_ = 0;
};

// `directory` (a DOS-style path, possibly ending in a separator) joined with `name`.
std::string JoinDosPath(const std::string& directory, const std::string& name);

}  // namespace kivo::lister
