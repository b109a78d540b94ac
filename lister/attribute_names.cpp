#include "lister/attribute_names.h"

#include <array>

namespace kivo::lister {

namespace {

struct BitName {
  const char* brief;
  const char* word;
};

// Bits 0 to 7 of MSGHDR.BBS's message attribute byte.
constexpr std::array<BitName, 8> kHudsonMessageBits = {{
    {"Del", "Deleted"},
    {"NetX", "NetmailExport"},  // netmail not yet moved out by the tosser
    {"Net", "Netmail"},
    {"Pvt", "Private"},
    {"Rcv", "Received"},
    {"EchoX", "EchomailExport"},  // echomail not yet moved out by the tosser
    {"Loc", "Local"},
    {nullptr, nullptr},
}};

// Bits 0 to 7 of the network attribute byte.
constexpr std::array<BitName, 8> kHudsonNetBits = {{
    {"K/S", "KillSent"},
    {"Snt", "Sent"},
    {"Att", "FileAttach"},
    {"Cra", "Crash"},
    {"RRq", "ReceiptRequest"},
    {"ARq", "AuditRequest"},
    {"RRc", "ReturnReceipt"},
    {nullptr, nullptr},
}};

// Bits 0 to 31 of the JAM attribute word.
constexpr std::array<BitName, 32> kJamBits = {{
    {"Loc", "Local"},       {"Trs", "InTransit"},      {"Pvt", "Private"},
    {"Rcv", "Read"},        {"Snt", "Sent"},           {"K/S", "KillSent"},
    {"A/S", "ArchiveSent"}, {"Hld", "Hold"},           {"Cra", "Crash"},
    {"Imm", "Immediate"},   {"Dir", "Direct"},         {"Gat", "Gate"},
    {"Frq", "FileRequest"}, {"Att", "FileAttach"},     {"Trc", "TruncFile"},
    {"Kfs", "KillFile"},    {"RRq", "ReceiptRequest"}, {"CRq", "ConfirmRequest"},
    {"Orp", "Orphan"},      {"Enc", "Encrypted"},      {"Cmp", "Compressed"},
    {"Esc", "Escaped"},     {"Fpu", "ForcePickup"},    {"TLoc", "TypeLocal"},
    {"TEcho", "TypeEcho"},  {"TNet", "TypeNet"},       {nullptr, nullptr},
    {nullptr, nullptr},     {nullptr, nullptr},        {"NoD", "NoDisplay"},
    {"Lok", "Locked"},      {"Del", "Deleted"},
}};

// A set bit without a name is shown by its number: `brief` "msg7", `word` "MsgBit7".
template <size_t N>
void AppendSetBits(const std::array<BitName, N>& names, uint32_t bits, const char* brief,
                   const char* word, std::vector<AttributeName>& out) {
  for (size_t bit = 0; bit < N; ++bit) {
    if ((bits & (1u << bit)) == 0) continue;
    if (names[bit].brief != nullptr) {
      out.push_back({names[bit].brief, names[bit].word});
    } else {
      const std::string number = std::to_string(bit);
      out.push_back({brief + number, word + number});
    }
  }
}

}  // namespace

std::vector<AttributeName> HudsonAttributeNames(uint8_t msgAttr, uint8_t netAttr) {
  std::vector<AttributeName> names;
  AppendSetBits(kHudsonMessageBits, msgAttr, "msg", "MsgBit", names);
  AppendSetBits(kHudsonNetBits, netAttr, "net", "NetBit", names);
  return names;
}

std::vector<AttributeName> JamAttributeNames(uint32_t attribute) {
  std::vector<AttributeName> names;
  AppendSetBits(kJamBits, attribute, "bit", "Bit", names);
  return names;
}

}  // namespace kivo::lister
