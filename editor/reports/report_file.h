// Writing a report file. The file is the user's: it is written in one step, so that a write
// that fails (a file size limit, a full disk) leaves no half report behind and an older file
// of that name as it was.
#pragma once

#include <string_view>

namespace kivo::editor {

// Creates every missing directory of the path to `dosPath` (each level tried up to four
// times), then puts `bytes` in the place of the file: written to a temporary file beside it,
// committed, and renamed over it. Throws RuntimeError with the DOS error of the open when an
// existing file of that name may not be written or the file cannot be created (3 when a
// directory could not be made), or 101 when the write fails.
void WriteReportFile(std::string_view dosPath, std::string_view bytes);

// The directory part of a DOS path, without its last separator ("C:\REPORTS\NEW" of
// "C:\REPORTS\NEW\CFG.TXT"); empty for a bare name or a drive and a name ("C:CFG.TXT").
std::string_view DirectoryOf(std::string_view dosPath);

}  // namespace kivo::editor
