/*
 * Turns the bytes of a packet into a Packet that a test can inspect. ReadPacket loads a file and
 * hands its bytes to ParsePacket, which reads the fixed header and then walks the messages with
 * one running offset until it meets a zero word. A fault ends the walk with a text in the error
 * field, and the messages completed before it stay in the result. A message's body is stored
 * whole; the area tag, body lines and kludges are worked out from it on request.
 */
#include "tests/support/fido_packet.h"

#include <fstream>
#include <iterator>

#include "common/le_bytes.h"

namespace kivo::test {
namespace {

constexpr size_t kPacketHeaderSize = 58;
constexpr size_t kMessageHeadSize = 14;

// Reads a NUL-terminated string of at most `max` bytes (terminator not counted) at `pos`.
bool ReadZ(const std::vector<uint8_t>& b, size_t& pos, size_t max, std::string& out) {
  size_t start = pos;
  while (pos < b.size() && b[pos] != 0) {
    // A string of exactly `max` bytes passes, since its terminator ends the loop first: with 19,
    // nineteen characters and a NUL are accepted, a twentieth character is not.
    if (pos - start >= max) return false;
    ++pos;
  }
  if (pos >= b.size()) return false;
  out.assign(reinterpret_cast<const char*>(b.data() + start), pos - start);
  ++pos;
  return true;
}

std::vector<std::string> SplitCr(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  // A closing CR adds no empty line, but blank lines in between are kept: a, CR, CR, b gives three
  // lines, the middle one empty.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string PacketMessage::area() const {
  if (text.rfind("AREA:", 0) != 0) return {};
  size_t end = text.find('\r');
  // With "AREA:TEST" and a CR, `end` is 9, so four characters are taken from offset 5.
  return text.substr(5, end == std::string::npos ? std::string::npos : end - 5);
}

std::vector<std::string> PacketMessage::bodyLines() const {
  std::vector<std::string> out;
  std::vector<std::string> lines = SplitCr(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 && lines[i].rfind("AREA:", 0) == 0) continue;
    if (!lines[i].empty() && lines[i][0] == '\x01') continue;
    out.push_back(lines[i]);
  }
  return out;
}

std::vector<std::string> PacketMessage::kludges() const {
  std::vector<std::string> out;
  for (const std::string& l : SplitCr(text)) {
    if (!l.empty() && l[0] == '\x01') out.push_back(l.substr(1));
  }
  return out;
}

Packet ParsePacket(const std::vector<uint8_t>& b) {
  Packet pkt;
  if (b.size() < kPacketHeaderSize) {
    pkt.error = "packet shorter than its 58-byte header";
    return pkt;
  }
  const uint8_t* h = b.data();
  pkt.origNode = LoadU16(h + 0);
  pkt.destNode = LoadU16(h + 2);
  pkt.type = LoadU16(h + 18);
  pkt.origNet = LoadU16(h + 20);
  pkt.destNet = LoadU16(h + 22);
  pkt.origZone = LoadU16(h + 46);
  pkt.destZone = LoadU16(h + 48);
  pkt.origPoint = LoadU16(h + 50);
  pkt.destPoint = LoadU16(h + 52);
  // Tested after the addresses are stored, so a packet refused for its type still shows them.
  if (pkt.type != 2) {
    pkt.error = "packet type " + std::to_string(pkt.type) + ", not 2";
    return pkt;
  }
  size_t pos = kPacketHeaderSize;
  for (;;) {
    if (pos + 2 > b.size()) {
      pkt.error = "packet ends without its terminating 0 word";
      return pkt;
    }
    uint16_t type = LoadU16(b.data() + pos);
    if (type == 0) return pkt;
    if (type != 2) {
      pkt.error = "message type " + std::to_string(type) + " at offset " + std::to_string(pos);
      return pkt;
    }
    if (pos + kMessageHeadSize > b.size()) {
      pkt.error = "truncated message header at offset " + std::to_string(pos);
      return pkt;
    }
    const uint8_t* m = b.data() + pos;
    PacketMessage msg;
    msg.origNode = LoadU16(m + 2);
    msg.destNode = LoadU16(m + 4);
    msg.origNet = LoadU16(m + 6);
    msg.destNet = LoadU16(m + 8);
    msg.attribute = LoadU16(m + 10);
    msg.cost = LoadU16(m + 12);
    pos += kMessageHeadSize;
    // The calls follow the order of the strings in the packet, each starting where the last one
    // stopped. The body's limit is the packet's own size, so it fails only when its terminator is
    // missing.
    if (!ReadZ(b, pos, 19, msg.date) || !ReadZ(b, pos, 35, msg.to) ||
        !ReadZ(b, pos, 35, msg.from) || !ReadZ(b, pos, 71, msg.subject) ||
        !ReadZ(b, pos, b.size(), msg.text)) {
      pkt.error = "malformed message " + std::to_string(pkt.messages.size() + 1);
      return pkt;
    }
    pkt.messages.push_back(std::move(msg));
  }
}

Packet ReadPacket(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Packet pkt;
    pkt.error = "cannot read " + file.string();
    return pkt;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParsePacket(bytes);
}

}  // namespace kivo::test
