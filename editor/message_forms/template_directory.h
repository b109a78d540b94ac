// The template directory check made each time the Normal or the Midnight pull-down opens.
#pragma once

#include <string_view>

namespace kivo::editor {

// Whether the template directory counts as missing: `templateDir` without its trailing
// separators is at most one character long, or it names no directory (a missing path or an
// unmapped drive). The path goes through the path resolver, as the engine's template opens
// do, so host paths, KIVO_DRIVES drives and names in any case are found as the engine finds
// them. The current directory is not changed.
bool TemplateDirectoryMissing(std::string_view templateDir);

}  // namespace kivo::editor
