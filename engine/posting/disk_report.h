// The disk report of the %DRIVEINFO% metastring: the size, the used and the free space of a
// drive in bytes, and the free share in per cent with one decimal.
//
// Sizes are 64-bit: the disks of today hold far more than the 2 gigabytes a 32-bit figure
// can show.
#pragma once

#include <cstdint>
#include <string>

namespace kivo {

// "<size> bytes, <used> Used, <free> (<per cent>%) Free" for drive `letter` ('a' to 'z' in
// either case), or for the current drive when `letter` is anything else; "Drive not found"
// when the drive does not exist or cannot be asked.
std::string DiskReport(char letter);

// The report of a drive of `totalBytes` with `freeBytes` free.
std::string DiskReportText(uint64_t totalBytes, uint64_t freeBytes);

// The free share in tenths of a per cent, rounded half up, as text with a point before its
// last digit: 853 gives "85.3", 5 gives ".5", 1000 gives "100.0". A drive of size 0 gives ".0".
std::string PerMilleText(uint64_t totalBytes, uint64_t freeBytes);

}  // namespace kivo
