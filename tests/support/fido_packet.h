// A small reader of FidoNet type-2+ packets (the .pkt files a tosser exchanges with its
// links), enough for tests to see what a peer exported: the packet's addresses and, for each
// packed message, its addresses, attribute, date, names, subject and text. Malformed or
// truncated input gives an error text, never a crash; the messages decoded before the fault
// are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

struct PacketMessage {
  uint16_t origNode = 0, destNode = 0, origNet = 0, destNet = 0;
  uint16_t attribute = 0, cost = 0;
  std::string date;  // "DD Mon YY  HH:MM:SS"
  std::string to, from, subject;
  std::string text;  // the whole body, CR line ends, kludge and AREA lines included

  // The echomail area tag of the first line "AREA:TAG", or empty for netmail.
  std::string area() const;
  // The body split at CR (LF bytes dropped), without the AREA line and the kludge lines that
  // begin with character 1.
  std::vector<std::string> bodyLines() const;
  // The kludge lines (without their character 1), in order.
  std::vector<std::string> kludges() const;
};

struct Packet {
  uint16_t origNode = 0, destNode = 0, origNet = 0, destNet = 0;
  uint16_t origZone = 0, destZone = 0, origPoint = 0, destPoint = 0;
  uint16_t type = 0;
  std::vector<PacketMessage> messages;
  std::string error;  // empty when the whole packet was read
};

Packet ParsePacket(const std::vector<uint8_t>& bytes);
Packet ReadPacket(const std::filesystem::path& file);

}  // namespace kivo::test
