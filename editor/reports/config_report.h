// The configuration reports as text files.
#pragma once

#include <string_view>

#include "common/kivo_config.h"

namespace kivo::editor {

// Mode 1 reports every message; mode 2 only the active parts.
enum class ReportDetail { kAll = 1, kActiveOnly = 2 };

// Writes the global report of `config` (system, normal, midnight and external programs) to
// `dosPath`, replacing a file of that name and creating missing directories. Throws
// RuntimeError when the file cannot be written.
void WriteGlobalReport(const KivoConfig& config, std::string_view dosPath, ReportDetail detail);

}  // namespace kivo::editor
