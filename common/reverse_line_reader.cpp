/*
 * Reads a file backwards: ReadLine takes characters through TakeChar, which calls FillBlock for
 * the preceding block when the buffer runs out. position_ and unread_ together mark the place,
 * since their sum is the file offset just behind the next character to take. The error code
 * belongs to all readers, so a failure in one stops the others until TakeError clears it.
 */
#include "common/reverse_line_reader.h"

#include <algorithm>
#include <new>

namespace kivo {

namespace {
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kEndOfFile = 26;

uint16_t sharedError = 0;

void SetError(uint16_t code) {
  // The first error is kept; later ones are dropped until TakeError clears it.
  if (sharedError == 0) sharedError = code;
}
}  // namespace

uint16_t ReverseLineReader::TakeError() {
  uint16_t code = sharedError;
  sharedError = 0;
  return code;
}

uint16_t ReverseLineReader::PendingError() { return sharedError; }

void ReverseLineReader::Open(std::string_view dosPath, uint16_t bufferSize) {
  Close();
  if (sharedError != 0) return;
  if (ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadOnly, file_); !rc.ok()) {
    SetError(rc.code());
    return;
  }
  int64_t size = -1;
  if (ResultCode rc = file_.GetSize(size); !rc.ok()) {
    SetError(rc.code());
    Close();
    return;
  }
  try {
    buffer_.assign(std::max(bufferSize, kMinimumBufferSize), 0);
  } catch (const std::bad_alloc&) {
    SetError(kOutOfMemory);
    Close();
    return;
  }
  // The read position is 32 bits wide; a larger file is read from its last 4 GiB.
  position_ = static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX));
  unread_ = 0;
}

bool ReverseLineReader::FillBlock() {
  // A block made only of end-of-file marks leaves unread_ at 0, so the loop goes on to the block
  // before it. With a 1024-byte buffer, a 2500-byte file is read from 1476, 452 and 0, the last
  // block being 452 bytes long.
  while (unread_ == 0 && position_ > 0) {
    const uint32_t capacity = static_cast<uint32_t>(buffer_.size());
    uint32_t start = position_ > capacity ? position_ - capacity : 0;
    size_t length = position_ - start;
    size_t got = 0;
    ResultCode rc = file_.Seek(start);
    if (rc.ok()) rc = file_.Read(buffer_.data(), length, got);
    if (rc.ok() && got != length) rc = dos::kReadFault;
    if (!rc.ok()) {
      SetError(rc.code());
      return false;
    }
    position_ = start;
    unread_ = length;
    while (unread_ > 0 && buffer_[unread_ - 1] == kEndOfFile) --unread_;
  }
  return unread_ > 0;
}

bool ReverseLineReader::TakeChar(uint8_t& c) {
  if (sharedError != 0 || buffer_.empty()) return false;
  if (unread_ == 0 && !FillBlock()) return false;
  c = buffer_[--unread_];
  return true;
}

std::string ReverseLineReader::ReadLine() {
  if (AtStart()) return {};
  std::string reversed;
  uint8_t c = 0;
  while (TakeChar(c) && c != kLineFeed) {
    // Characters arrive last first, so dropping the surplus drops the start of the line, while the
    // loop still runs on to the line feed.
    if (reversed.size() < kMaxLineLength) reversed.push_back(static_cast<char>(c));
  }
  if (sharedError != 0) return {};
  // The carriage return of the line break before this line. Any other character belongs to
  // the previous line (a file with bare line feeds) and is left for it.
  if (TakeChar(c) && c != kCarriageReturn) ++unread_;
  return std::string(reversed.rbegin(), reversed.rend());
}

bool ReverseLineReader::AtStart() const {
  return sharedError != 0 || (position_ == 0 && unread_ == 0);
}

void ReverseLineReader::Close() {
  if (file_.isOpen()) (void)file_.Close();
  buffer_.clear();
  buffer_.shrink_to_fit();
  position_ = 0;
  unread_ = 0;
}

}  // namespace kivo
