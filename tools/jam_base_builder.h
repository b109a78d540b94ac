// Builder of empty JAM message bases for tests, benchmarks and the demo.
//
// KIVO's JAM writer never creates a base (a tosser or the sysop's tools do), so an installation
// that posts into a JAM area needs one made beforehand. The base is what a tosser creates: the
// four files .JHR (a 1024-byte base header "JAM\0", creation date, modification counter 0, no
// active messages, no password, base message number 1), .JDT, .JDX and .JLR (empty).
//
//   WriteEmptyJamBase(root / "jam" / "GENERAL");   // GENERAL.JHR, GENERAL.JDT, ...
#pragma once

#include <cstdint>
#include <filesystem>

namespace kivo {

// Writes the four files of an empty base at `basePath` plus the extensions, in upper case;
// the directory must exist. Throws std::runtime_error when a file cannot be written.
void WriteEmptyJamBase(const std::filesystem::path& basePath, uint32_t baseMsgNum = 1);

}  // namespace kivo
