// The conversion of a KIVO.CFG of the previous layout into the current one.
//
// Every field is carried to its place in the current layout with its value, strings as strings
// of their width (so the bytes behind a string's length come out as zero and an oversized length
// byte is cut to the width), flags as 0 or 1, and the reserved bytes of the slots and of block 2
// as they are. What the previous layout does not have is given its value for "nothing
// configured": postFrom 0 in every slot (user messages come from the sysop) and thirty zero
// external programs (none configured, all inactive).
#pragma once

#include "common/kivo_config.h"
#include "updater/previous_layout.h"

namespace kivo {

// Overwrites every byte of `to` with the conversion of `from`.
void ConvertPreviousLayout(const PreviousConfig& from, KivoConfig& to);

}  // namespace kivo
