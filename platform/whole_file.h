// Writing a whole file in one step, for the system's own files that other programs read at
// any moment (KIVO.CFG, a new KIVO.DAT): a reader sees the old file or the new one, never a
// part, and a failed write leaves the old file as it was.
//
// The bytes go to a temporary file of ours beside the target (temporary_file.h), are committed
// to disk, and the temporary file is then put in the target's place (ReplaceFile). On any
// failure the temporary file is removed; one left by a writer that died is removed by
// RemoveAbandonedTemporaryFiles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/result_code.h"

namespace kivo {

struct WholeFileResult {
  ResultCode code;            // 0, or the DOS error of the failed step
  bool createFailed = false;  // the temporary file could not be made
};

// Writes `pieces` one after the other as the whole new content of `dosPath`.
WholeFileResult WriteWholeFile(std::string_view dosPath,
                               std::initializer_list<std::span<const uint8_t>> pieces);

}  // namespace kivo
