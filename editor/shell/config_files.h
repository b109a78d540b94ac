// The shell's operations on KIVO.CFG and its working copy KIVO.$$$, both in the current
// directory. Every input/output error ends the program with RuntimeError.
#pragma once

#include <cstddef>

#include "common/kivo_config.h"

namespace kivo::editor {

// The chunk in which the compare reads both files.
inline constexpr size_t kCompareChunk = 7168;

// KIVO.CFG for editing: read from the file, or, when there is no KIVO.CFG, created with the
// creation values and saved. A KIVO.CFG that exists but cannot be read (a directory, no read
// permission) is an error and is never replaced. Throws RuntimeError.
KivoConfig LoadOrCreateConfig();

// F2 and the save at exit: the three blocks of KIVO.$$$ become KIVO.CFG. The file is replaced
// whole in one step (KivoConfig::Save), never truncated and rewritten, so an engine reading
// KIVO.CFG on another node meanwhile sees the old configuration or the new one.
void SaveWorkingCopyAsConfig();

// Whether KIVO.$$$ and KIVO.CFG differ, compared chunk by chunk. Files of different lengths
// differ, so a change near the end of the working copy is found even when KIVO.CFG carries
// bytes behind its three blocks.
bool WorkingCopyDiffers();

}  // namespace kivo::editor
