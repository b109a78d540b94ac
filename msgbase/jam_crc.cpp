/*
 * Folds text into a CRC one byte at a time through a 256-entry table computed at compile time.
 */
#include "msgbase/jam_crc.h"

#include <array>

namespace kivo {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i;
    // Entry 128 shifts down to 1 in seven rounds, and the eighth leaves 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u && kTable[2] == 0xEE0E612Cu && kTable[3] == 0x990951BAu);

}  // namespace

uint32_t JamCrc(std::string_view text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : text) {
    auto c = static_cast<uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c + ('a' - 'A'));
    crc = kTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  // Empty text returns the start value, equal to jam::kNoCrc.
  return crc;
}

}  // namespace kivo
