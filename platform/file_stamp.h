// What tells one version of a file from another without reading it: the file's identity (its
// device and inode), its size and its time stamps. A program that replaces the file (a new
// file renamed over it) gives it a new identity; one that writes it in place changes its
// modification and change times.
//
// Time stamps have a granularity (a clock tick of the kernel, two seconds on a FAT file
// system), so a write in place made in the same tick as the version that was read could keep
// every part of the stamp. A stamp is therefore only trusted once it is settled: once the
// file's times lie further back than kSettledAfter from the moment the version was read.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

struct stat;

namespace kivo {

struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // the modification time, nanoseconds since 1970
  int64_t changedNs = 0;   // the status change time, nanoseconds since 1970

  bool operator==(const FileStamp&) const = default;
};

inline constexpr std::chrono::seconds kSettledAfter{3};

// The stamp of the file the DOS path names (through the path resolver), or none when it cannot
// be had (no such file, or not a regular file).
std::optional<FileStamp> StampOf(std::string_view dosPath);

// True when both times of the stamp lie more than kSettledAfter before the present moment of
// the kernel's own clock (the one the file times come from): no later change can then leave
// the stamp as it is.
bool IsSettled(const FileStamp& stamp);

// True when the status `now`, just taken of a file's name, is that of the file whose status
// `opened` was taken when it was opened and kept open: the same file (device and inode) with the
// same mode and owner. A file moved away and another put in its place, or a file whose mode or
// owner was changed under a held descriptor, answers false, so the holder opens it anew.
bool SameFileAsOpened(const struct stat& now, const struct stat& opened);

}  // namespace kivo
