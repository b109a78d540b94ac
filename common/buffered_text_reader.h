// BufferedTextReader reads a text file forwards, line by line, through a 2048-byte buffer: the
// way the posting code reads message templates.
//
// Line rules: a carriage return ends a line; line feeds and end-of-file marks (byte 26) are
// skipped wherever they stand; every other byte, a 0 byte included, belongs to the line; a line
// also ends when it reaches 255 characters, and the rest comes with the next call. The end of
// the data ends the last line. A read that fails counts as the end of the data, so a reader
// never reports an error after it has opened its file.
//
//   BufferedTextReader reader;
//   if (reader.OpenReader("WELCOME.TPL")) {
//     for (std::string line = reader.ReadLine(); reader.LineFound(); line = reader.ReadLine())
//       Use(line);
//     reader.CloseReader();
//   }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/shared_file.h"

namespace kivo {

class BufferedTextReader {
 public:
  static constexpr size_t kBufferSize = 2048;
  static constexpr size_t kMaxLineLength = 255;

  BufferedTextReader() = default;
  // Closes the file if it is still open, ignoring errors.
  ~BufferedTextReader() = default;
  BufferedTextReader(const BufferedTextReader&) = delete;
  BufferedTextReader& operator=(const BufferedTextReader&) = delete;

  // Opens the file read-only, deny none (with the share retries of SharedFile), and fills the
  // buffer; LineFound() is then true when the file holds at least one byte. An open reader is
  // closed first. Answers false when the file cannot be opened; `error`, when given, receives
  // the open's code (0 on success).
  bool OpenReader(std::string_view dosPath, ResultCode* error = nullptr);
  // Reads `bytes` (a file's contents kept in memory) by the same rules as a file's; LineFound()
  // is then true when they hold at least one byte. An open reader is closed first; CloseReader
  // afterwards answers true.
  void OpenBytes(std::shared_ptr<const std::string> bytes);

  // The next line, without its line end. LineFound() tells whether the call found anything (a
  // line end or a character); the caller reads until it is false. Without an open file the
  // answer is an empty line and LineFound() false.
  std::string ReadLine();
  bool LineFound() const { return found_; }

  // Closes the file; true when that succeeded (false also when no file was open, with
  // `error`, when given, 6 invalid handle; otherwise it receives the close's code).
  bool CloseReader(ResultCode* error = nullptr);

 private:
  void Fill();

  SharedFile file_;
  std::shared_ptr<const std::string> bytes_;  // read instead of a file when set
  size_t bytesTaken_ = 0;                     // of bytes_, into the buffer so far
  std::array<uint8_t, kBufferSize> buffer_{};
  size_t count_ = 0;     // bytes in the buffer
  size_t position_ = 0;  // next byte to take, 0-based
  bool endOfData_ = true;
  bool found_ = false;
};

}  // namespace kivo
