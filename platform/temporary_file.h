// Temporary files of ours: the new content of a file written in one step (whole_file.h) and
// the spilled text of a long JAM message, each made beside the place it is meant for.
//
// Their names have one pattern that no other file of the system has: "KV~", five hexadecimal
// digits and ".TMP" (an 8.3 name, "KV~3A9F0.TMP"). A temporary file is created exclusively
// (two writers never share one) and its writer holds a lock on it for as long as it has the
// file open, so whoever finds one can tell a file being written now from one that a writer
// left when it died: nobody holds the lock of the latter. The lock is an fcntl lock like every
// lock of the system, so it dies with its holder and reaches a file server's lock manager.
// RemoveAbandonedTemporaryFiles removes the files of dead writers and leaves the others.
#pragma once

#include <string>
#include <string_view>

#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

// Whether `fileName` (a name without directory) has the pattern of our temporary files.
bool IsTemporaryFileName(std::string_view fileName);

// Creates a new temporary file in the directory of `besideDosPath` (the current directory for
// a bare name), open for reading and writing in `out` and locked by it, and sets `dosPath` to
// its name (the directory of `besideDosPath` followed by the file name). Answers 0, or the DOS
// error of the create. The lock goes with `out`: keep it open until the file has been put in
// its place or deleted.
[[nodiscard]] ResultCode CreateTemporaryFile(std::string_view besideDosPath, SharedFile& out,
                                             std::string& dosPath);

// Removes every temporary file of ours in the directory `dosDirectory` (empty: the current
// directory) that no writer holds any more, and answers how many it removed. Files being
// written, files that cannot be opened, and every file of another name stay. A directory that
// cannot be read removes nothing.
int RemoveAbandonedTemporaryFiles(std::string_view dosDirectory);

}  // namespace kivo
