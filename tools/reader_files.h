// File access the base readers share: finding a base file whatever the case of its name (DOS
// tools write them in either), and reading a whole file into memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kivo::readers {

// The regular file called `name` in `dir`: the exact name first, then any spelling of it in
// other letter case; none when there is no such file or `dir` cannot be listed.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    const std::string& name);

// The bytes of `file`; none when it cannot be opened or a read fails.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file);

}  // namespace kivo::readers
