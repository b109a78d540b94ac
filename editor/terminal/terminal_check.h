// Whether the terminal of TERM can hold the editor's full screen, found from its description
// alone, before anything is drawn or any file is touched.
#pragma once

#include <optional>
#include <string>

namespace kivo::editor {

// Why the editor cannot run on the terminal type `type` (empty: TERM) for output `fd`, or
// nullopt when it can: an unknown type, or one that cannot place its cursor ("dumb").
std::optional<std::string> TerminalTypeProblem(const std::string& type, int fd);

}  // namespace kivo::editor
