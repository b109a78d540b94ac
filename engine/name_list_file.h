// The name lists of the daily pass, BDAY.TMP and SCAN.TMP in the current directory: the
// recipients a sysop's report lists, one name per line, exactly as in USERS.BBS, each line
// ended by CR LF. Each line is on disk as soon as it is written.
//
// A daily pass that was cut short keeps its list, and the run that finishes the pass takes it
// up again (Resume) at the length its progress record noted, so that a name whose post was
// not recorded as made is not listed twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shared_file.h"

namespace kivo {

// A name list being written.
class NameListFile {
 public:
  NameListFile() = default;
  NameListFile(const NameListFile&) = delete;
  NameListFile& operator=(const NameListFile&) = delete;

  // Creates the file, or empties it when it exists. Throws RuntimeError when that fails.
  void Create(std::string_view dosPath);
  // Opens the list an earlier run wrote and keeps its first `length` bytes, less a piece of a
  // line at their end (the lines behind them are cut off); a list that is not there is
  // created empty. The count is the lines kept. Throws RuntimeError when the file cannot be
  // opened, created, read or cut.
  void Resume(std::string_view dosPath, uint64_t length);
  // Appends `name` and CR LF, written through at once. A carriage return inside the name, which
  // would split it into two lines for the reader, is written as a blank. Throws RuntimeError
  // when the write fails.
  void Append(std::string_view name);
  // The lines written so far, and the bytes they take.
  int count() const { return count_; }
  uint64_t length() const { return length_; }
  // Closes the file (errors ignored: every line is on disk already).
  void Close();

 private:
  SharedFile file_;
  std::string path_;
  int count_ = 0;
  uint64_t length_ = 0;
};

// Writes a name list of the one line `name` and closes it.
void WriteOneNameList(std::string_view dosPath, std::string_view name);

}  // namespace kivo
