// FidoNet addresses: zone, net, node and point, four signed 16-bit numbers; a point of 0
// means "no point". Mail kinds of a message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

struct FidoAddress {
  int16_t zone = 0;
  int16_t net = 0;
  int16_t node = 0;
  int16_t point = 0;
  bool operator==(const FidoAddress&) const = default;
};

enum class MailKind : uint8_t { kLocal = 0, kEchomail = 1, kNetmail = 2 };

struct ParsedFidoAddress {
  FidoAddress address;
  bool ok = false;
};

// Parses "zone:net/node.point@domain"; parts that are missing come from `defaults` (the point
// is 0 when missing). `ok` is false when a zone, net or node is present but no number.
ParsedFidoAddress ParseFidoAddress(std::string_view text, const FidoAddress& defaults);

// "zone:net/node", followed by ".point" when the point is not 0; each number unsigned.
std::string FormatFidoAddress(const FidoAddress& address);

}  // namespace kivo
