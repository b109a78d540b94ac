// ReverseLineReader reads a text file from its last line to its first, in blocks taken from
// the end, so that only the tail of a long log is ever read.
//
// Lines are expected to end in carriage return and line feed. The first line returned is the
// text behind the file's last line feed (empty when the file ends with a line break); a line
// longer than 255 characters keeps its last 255. End-of-file marks (byte 26) at the end of each
// block read are dropped.
//
// All readers share one error code. An open or read failure sets it to the DOS error (203 when
// the buffer cannot be allocated); while it is set, every reader does nothing: a line read
// answers an empty line and AtStart() answers true, so that every backward search ends. The
// start-up check takes the code with TakeError(), which also clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"

namespace kivo {

class ReverseLineReader {
 public:
  static constexpr uint16_t kDefaultBufferSize = 1024;
  static constexpr uint16_t kMinimumBufferSize = 128;
  static constexpr size_t kMaxLineLength = 255;
  static constexpr uint16_t kOutOfMemory = 203;

  ReverseLineReader() = default;
  ~ReverseLineReader() = default;  // closes the file, ignoring errors
  ReverseLineReader(const ReverseLineReader&) = delete;
  ReverseLineReader& operator=(const ReverseLineReader&) = delete;

  // Opens the file read-only (deny none), positions at its end and allocates a buffer of
  // `bufferSize` bytes (at least kMinimumBufferSize). A failure sets the shared error code and
  // leaves the reader at the start, without a file. An open reader is closed first.
  void Open(std::string_view dosPath, uint16_t bufferSize = kDefaultBufferSize);

  // The line before the last one returned (see the header comment); an empty line at the start
  // of the file or while the shared error code is set.
  std::string ReadLine();

  // True when every byte has been taken, or while the shared error code is set.
  bool AtStart() const;

  // Closes the file and releases the buffer.
  void Close();

  // The shared error code (0 none), which is cleared.
  static uint16_t TakeError();
  // The shared error code, left as it is.
  static uint16_t PendingError();

 private:
  // Takes the character before the current one; false at the start of the file.
  bool TakeChar(uint8_t& c);
  // Reads the block before the current position into the buffer.
  bool FillBlock();

  SharedFile file_;
  std::vector<uint8_t> buffer_;
  uint32_t position_ = 0;  // file position of the first byte in the buffer
  size_t unread_ = 0;      // bytes of the buffer not yet taken, from its start
};

}  // namespace kivo
