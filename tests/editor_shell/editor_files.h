// Files the editor's tests put in their directory: a KIVO.CFG, a KIVO.DOC of numbered lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

// The image of a KIVO.CFG at its creation values; with `areasSet` both default message areas
// are "H001" instead of "H000", so that Alt-X asks nothing about them.
std::vector<uint8_t> ConfigImage(bool areasSet);
void WriteConfig(const std::filesystem::path& dir, bool areasSet);

// The text of line n of the generated help file.
std::string HelpLine(int n);
// KIVO.DOC with `lines` lines, each HelpLine(n), ended with CR LF.
void WriteHelpFile(const std::filesystem::path& dir, int lines);

}  // namespace kivo::test
