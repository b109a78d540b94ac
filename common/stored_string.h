// Stored strings: a field of capacity N is a length byte (0..N) followed by N character bytes.
// A length above N read from a file is clamped to N; the bytes behind the length carry no
// meaning and are written as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

// Reads the string of capacity `capacity` stored at `field` (capacity + 1 bytes).
std::string LoadStoredString(const uint8_t* field, size_t capacity);

// Stores `text` cut to `capacity` characters; the unused character bytes become 0.
void StoreStoredString(uint8_t* field, size_t capacity, std::string_view text);

}  // namespace kivo
