// Pieces the test installations of several folders share: writing a template file, making an
// empty JAM base the way a tosser does, and reading KIVO.LOG back without its time stamps.
// Each folder's fixture keeps its own directory layout and drive mapping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

// Writes `lines` to `file`, each ended by CR LF, as a sysop's editor saves a template.
void WriteTemplateFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// An empty JAM base as a tosser creates it: the four files in lower case, a base header with
// base message number `baseNumber`, modification counter 1 and no password.
void MakeEmptyJamBase(const std::filesystem::path& base, uint32_t baseNumber = 1);

// The texts of a KIVO.LOG's CR LF lines, each without its time-stamped prefix: the marker
// ("> " or "! ") stays as the first two characters, followed by the text behind the node tag.
// A line without a node tag is kept whole; an empty line stays empty; no file gives no lines.
std::vector<std::string> KivoLogTexts(const std::filesystem::path& logFile);

}  // namespace kivo::test
