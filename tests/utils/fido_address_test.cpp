#include "common/fido_address.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(FidoAddress, ParsesWithDefaultsForMissingParts) {
  const FidoAddress defaults{2, 280, 100, 9};
  struct Case {
    const char* text;
    FidoAddress address;
    bool ok;
  } cases[] = {
      {"2:280/1.5@fidonet", {2, 280, 1, 5}, true},
      {"  1:234/56  ", {1, 234, 56, 0}, true},
      {"280/1", {2, 280, 1, 0}, true},
      {"17", {2, 280, 17, 0}, true},  // a lone node
      {"", {2, 280, 100, 0}, true},
      {"@fidonet", {2, 280, 100, 0}, true},
      {".3", {2, 280, 100, 3}, true},      // a point of the default node
      {"1:2/3.x", {1, 2, 3, 0}, true},     // a point that is no number is 0
      {"3:", {3, 280, 100, 0}, true},      // the node is the default one
      {"A:280/1", {2, 280, 1, 0}, false},  // a bad zone
      {":280/1", {2, 280, 1, 0}, false},   // an empty zone is no number
      {"2:X/1", {2, 280, 1, 0}, false},
      {"2:280/1B", {2, 280, 100, 0}, false},
      {"2:280/65535", {2, 280, -1, 0}, true},  // unsigned form of a 16-bit value
      {"2:280/65536", {2, 280, 100, 0}, false},
  };
  for (const auto& c : cases) {
    ParsedFidoAddress parsed = ParseFidoAddress(c.text, defaults);
    EXPECT_EQ(parsed.address, c.address) << '"' << c.text << '"';
    EXPECT_EQ(parsed.ok, c.ok) << '"' << c.text << '"';
  }
}

TEST(FidoAddress, FormatsPointOnlyWhenSetAndNumbersUnsigned) {
  EXPECT_EQ(FormatFidoAddress({2, 280, 1, 0}), "2:280/1");
  EXPECT_EQ(FormatFidoAddress({2, 280, 1, 5}), "2:280/1.5");
  EXPECT_EQ(FormatFidoAddress({1, -1, 0, -2}), "1:65535/0.65534");
  const FidoAddress back = ParseFidoAddress("1:65535/0.65534", {}).address;
  EXPECT_EQ(back, (FidoAddress{1, -1, 0, -2}));
}

}  // namespace
}  // namespace kivo
