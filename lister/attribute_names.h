// The names of the message attribute bits of both formats, as the lister prints them: a
// short name for the one-line list and a word for the full view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivo::lister {

struct AttributeName {
  std::string brief;  // "Pvt"
  std::string word;   // "Private"
  bool operator==(const AttributeName&) const = default;
};

// The set bits of a Hudson header's message attribute byte (offset 24) and network attribute
// byte (offset 25), in bit order, message attributes first. A set bit without a meaning in the
// format is named by its number ("msg7"/"MsgBit7", "net7"/"NetBit7").
std::vector<AttributeName> HudsonAttributeNames(uint8_t msgAttr, uint8_t netAttr);

// The set bits of a JAM header's attribute word, in bit order; the three message type bits are
// "TLoc"/"TypeLocal", "TEcho"/"TypeEcho" and "TNet"/"TypeNet"; a bit without a meaning is
// "bit26"/"Bit26".
std::vector<AttributeName> JamAttributeNames(uint32_t attribute);

}  // namespace kivo::lister
