// KIVO.DOC, the user manual the help viewer shows: a plain text file whose line numbers are the
// help topics (each topic's heading stands on its line).
//
// The file is read from the current directory (found without regard to case); when there is
// none there, from the copy installed with the program (the path the build gives as
// KIVO_INSTALLED_DOC), so that a fresh installation has help.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::editor {

inline constexpr std::string_view kHelpFileName = "KIVO.DOC";
inline constexpr size_t kHelpLineWidth = 80;
inline constexpr size_t kHelpMaxLines = 2400;

struct HelpText {
  std::string fileName;            // without directory, as it was looked for
  std::vector<std::string> lines;  // code page 437
};

// The installed copy of the help file that the build names (KIVO_INSTALLED_DOC), or empty.
std::string InstalledHelpFile();

// The path of the help file to show: KIVO.DOC of the current directory, else `installedCopy`
// when that file exists; nullopt when there is none.
std::optional<std::string> LocateHelpFile(std::string_view installedCopy);

// Reads the help file: lines end with CR LF, LF or CR; a line longer than 80 characters is cut
// to 80; reading stops after 2400 lines and at an end-of-file mark (byte 26). nullopt when the
// file cannot be opened or read.
std::optional<HelpText> ReadHelpFile(std::string_view path);

}  // namespace kivo::editor
