/*
 * Converts between a std::string and a fixed field of length byte plus characters, cutting to the
 * capacity in both directions.
 */
#include "common/stored_string.h"

#include <algorithm>
#include <cstring>

namespace kivo {

std::string LoadStoredString(const uint8_t* field, size_t capacity) {
  size_t length = std::min<size_t>(field[0], capacity);
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void StoreStoredString(uint8_t* field, size_t capacity, std::string_view text) {
  size_t length = std::min(text.size(), capacity);
  // One byte holds the length, so a capacity above 255 would store a wrong count.
  field[0] = static_cast<uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
  std::memset(field + 1 + length, 0, capacity - length);
}

}  // namespace kivo
