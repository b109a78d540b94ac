// The name and version the editor shows (about box, --version).
#pragma once

#include <string_view>

namespace kivo::editor {

inline constexpr std::string_view kProductName = "KIVO v1.31+";

}  // namespace kivo::editor
