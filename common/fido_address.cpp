#include "common/fido_address.h"

#include <optional>

#include "common/text_utils.h"

namespace kivo {

namespace {

// A number of an address part: an optional sign and decimal digits, blanks around it allowed.
// Values from -32768 to 65535 are taken, so that every text FormatFidoAddress writes (which
// shows the parts unsigned) reads back to the same 16-bit value.
std::optional<int16_t> ParsePart(std::string_view text) {
  std::string s = Trim(text, ' ');
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  long value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    if (value > 65535) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768) return std::nullopt;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace

ParsedFidoAddress ParseFidoAddress(std::string_view input, const FidoAddress& defaults) {
  ParsedFidoAddress result;
  result.ok = true;
  FidoAddress& a = result.address;
  a = defaults;
  a.point = 0;

  std::string text = Trim(UpperCase(input), ' ');
  if (size_t at = text.find('@'); at != std::string::npos) text.erase(at);

  auto takePart = [&](char separator, int16_t& field) {
    size_t pos = text.find(separator);
    if (pos == std::string::npos) return;
    if (auto value = ParsePart(std::string_view(text).substr(0, pos))) {
      field = *value;
    } else {
      result.ok = false;
    }
    text.erase(0, pos + 1);
  };
  takePart(':', a.zone);
  takePart('/', a.net);

  if (size_t dot = text.find('.'); dot != std::string::npos) {
    a.point = ParsePart(std::string_view(text).substr(dot + 1)).value_or(0);
    text.erase(dot);
  }

  std::string node = Trim(text, ' ');
  if (!node.empty()) {
    if (auto value = ParsePart(node)) {
      a.node = *value;
    } else {
      result.ok = false;
    }
  }
  return result;
}

std::string FormatFidoAddress(const FidoAddress& address) {
  auto part = [](int16_t v) { return std::to_string(static_cast<uint16_t>(v)); };
  std::string out = part(address.zone) + ":" + part(address.net) + "/" + part(address.node);
  if (address.point != 0) out += "." + part(address.point);
  return out;
}

}  // namespace kivo
