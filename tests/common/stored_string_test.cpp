/*
 * Checks length-prefixed strings in fixed fields, and integers stored low byte first.
 */
#include "common/stored_string.h"

#include <gtest/gtest.h>

#include <array>

#include "common/le_bytes.h"

namespace kivo {
namespace {

TEST(StoredString, LengthAboveCapacityIsClamped) {
  // The length byte claims 200 characters, but the field holds five.
  std::array<uint8_t, 6> field{200, 'A', 'B', 'C', 'D', 'E'};
  EXPECT_EQ(LoadStoredString(field.data(), 5), "ABCDE");
}

TEST(StoredString, StoreCutsAndZeroFillsTheRest) {
  std::array<uint8_t, 4> field{9, 9, 9, 9};
  StoreStoredString(field.data(), 3, "ABCDE");
  EXPECT_EQ(field, (std::array<uint8_t, 4>{3, 'A', 'B', 'C'}));
  // The shorter text must also wipe the B and C left by the first store.
  StoreStoredString(field.data(), 3, "Z");
  EXPECT_EQ(field, (std::array<uint8_t, 4>{1, 'Z', 0, 0}));
}

TEST(LittleEndian, RoundTripsSignedAndUnsigned) {
  std::array<uint8_t, 4> b{};
  // As 16 bits, -2 is 0xFFFE, which reads back unsigned as 65534.
  StoreI16(b.data(), -2);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(LoadU16(b.data()), 65534);
  StoreI32(b.data(), -123456);
  EXPECT_EQ(LoadI32(b.data()), -123456);
  StoreU32(b.data(), 0x01020304);
  EXPECT_EQ(b, (std::array<uint8_t, 4>{4, 3, 2, 1}));
}

}  // namespace
}  // namespace kivo
