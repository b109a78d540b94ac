// Indexed places inside the KIVO.CFG records: element n (counted from 1) of an array of
// `count` elements that starts at `first` and whose elements lie `stride` bytes apart.
//
// An index outside 1..count is a programming error; it throws std::out_of_range instead of
// touching bytes outside the record.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kivo {

inline size_t ElementOffset(size_t first, size_t stride, int n, int count) {
  if (n < 1 || n > count) {
    throw std::out_of_range("KIVO.CFG element " + std::to_string(n) + " outside 1.." +
                            std::to_string(count));
  }
  return first + stride * static_cast<size_t>(n - 1);
}

}  // namespace kivo
