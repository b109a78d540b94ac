// KIVO.$$$, the editor's working copy of KIVO.CFG in the current directory: the same three
// blocks, always complete. Every module reads it on entry and writes it back after each
// completed form, so edits made in one module are seen in the others; KIVO.CFG changes only
// when the user saves.
//
// The working copy belongs to one editor at a time (the shell holds a lock on it for its
// lifetime), so it is rewritten in place: the file keeps its identity and the lock stays on it.
// An input/output error ends the program with the run-time error report.
#pragma once

#include <string_view>

#include "common/kivo_config.h"

namespace kivo::editor {

inline constexpr std::string_view kWorkingCopyName = "KIVO.$$$";

// Reads all three blocks of KIVO.$$$ into `config`. Throws RuntimeError on failure.
void LoadWorkingCopy(KivoConfig& config);
// Writes all three blocks of `config` over KIVO.$$$ in place. Throws RuntimeError on failure.
void StoreWorkingCopy(const KivoConfig& config);

}  // namespace kivo::editor
