// JamCrc: the CRC-32 that JAM bases keep of names and MSGID/REPLY values.
//
// The reflected IEEE 802.3 polynomial, start value 0xFFFFFFFF and no final inversion
// (catalogued as CRC-32/JAMCRC). The letters A to Z are lowered to a to z before they enter
// the CRC; every other byte, code page 437 letters included, is taken unchanged, so the value
// matches what other JAM programs compute for the same name.
#pragma once

#include <cstdint>
#include <string_view>

namespace kivo {

uint32_t JamCrc(std::string_view text);

}  // namespace kivo
