/*
 * Serves lines from one buffer that Fill loads either from an open file or from a shared string in
 * memory, so ReadLine works the same for both. Opening loads the first block at once, and ReadLine
 * asks for another when position_ reaches count_. A load that brings nothing sets endOfData_,
 * which stops further loads until the reader is opened again.
 */
#include "common/buffered_text_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"

namespace kivo {

namespace {
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kEndOfFile = 26;
}  // namespace

bool BufferedTextReader::OpenReader(std::string_view dosPath, ResultCode* error) {
  if (file_.isOpen()) (void)file_.Close();
  bytes_.reset();
  count_ = 0;
  position_ = 0;
  endOfData_ = true;
  found_ = false;
  const ResultCode opened = SharedFile::Open(dosPath, ShareMode::kReadOnly, file_);
  if (error != nullptr) *error = opened;
  if (!opened.ok()) return false;
  endOfData_ = false;
  Fill();
  found_ = count_ > 0;
  return true;
}

void BufferedTextReader::OpenBytes(std::shared_ptr<const std::string> bytes) {
  if (file_.isOpen()) (void)file_.Close();
  bytes_ = std::move(bytes);
  bytesTaken_ = 0;
  endOfData_ = false;
  Fill();
  found_ = count_ > 0;
}

void BufferedTextReader::Fill() {
  count_ = 0;
  position_ = 0;
  if (endOfData_ || (!file_.isOpen() && !bytes_)) return;
  size_t got = 0;
  if (bytes_) {
    // bytesTaken_ never passes the size of bytes_, so the subtraction cannot wrap: 5000 bytes
    // arrive as 2048, 2048 and 904, then 0.
    got = std::min(buffer_.size(), bytes_->size() - bytesTaken_);
    std::memcpy(buffer_.data(), bytes_->data() + bytesTaken_, got);
    bytesTaken_ += got;
  } else if (!file_.Read(buffer_.data(), buffer_.size(), got).ok()) {
    got = 0;
  }
  count_ = got;
  if (got == 0) endOfData_ = true;
}

std::string BufferedTextReader::ReadLine() {
  found_ = false;
  std::string line;
  // The length is tested before a byte is taken, so a line of exactly 255 characters leaves its
  // carriage return behind, and the next call answers an empty line with found_ true.
  while (line.size() < kMaxLineLength) {
    if (position_ >= count_) {
      Fill();
      if (count_ == 0) break;
    }
    uint8_t c = buffer_[position_++];
    if (c == kCarriageReturn) {
      found_ = true;
      break;
    }
    if (c == kLineFeed || c == kEndOfFile) continue;
    line.push_back(static_cast<char>(c));
    found_ = true;
  }
  return line;
}

bool BufferedTextReader::CloseReader(ResultCode* error) {
  count_ = 0;
  position_ = 0;
  endOfData_ = true;
  const bool inMemory = bytes_ != nullptr;
  bytes_.reset();
  const ResultCode closed = file_.isOpen() ? file_.Close()
                            : inMemory     ? ResultCode::Success()
                                           : ResultCode(dos::kInvalidHandle);
  if (error != nullptr) *error = closed;
  return closed.ok();
}

}  // namespace kivo
