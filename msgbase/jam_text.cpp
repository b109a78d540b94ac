#include "msgbase/jam_text.h"

#include <array>

#include "platform/dos_error.h"
#include "platform/temporary_file.h"

namespace kivo {

JamText::JamText() { memory_.reserve(kMemoryLimit); }

JamText::~JamText() { Reset(); }

void JamText::Append(char c) {
  if (memory_.size() >= kMemoryLimit) Spill();
  memory_.push_back(c);
  ++length_;
}

ResultCode JamText::CreateSpillFile() {
  // In the current directory, under the name and the lock of every temporary file of ours: a
  // file a writer that died left behind is removed by the next run of the engine.
  return CreateTemporaryFile("", spill_, spillName_);
}

void JamText::Spill() {
  if (error_ == 0 && !spill_.isOpen()) error_ = CreateSpillFile().code();
  if (error_ == 0) error_ = spill_.Write(memory_.data(), memory_.size()).code();
  // Characters that could not be moved are lost; error_ makes the save refuse the text.
  memory_.clear();
}

ResultCode JamText::WriteTo(SharedFile& out) {
  if (error_ != 0) return error_;
  if (!spill_.isOpen()) return out.Write(memory_.data(), memory_.size());

  if (ResultCode r = spill_.Write(memory_.data(), memory_.size()); !r.ok()) return r;
  memory_.clear();
  if (ResultCode r = spill_.Seek(0); !r.ok()) return r;
  std::array<char, kCopyPiece> piece;
  uint64_t copied = 0;
  for (;;) {
    size_t got = 0;
    if (ResultCode r = spill_.Read(piece.data(), piece.size(), got); !r.ok()) return r;
    if (got == 0) break;
    if (ResultCode r = out.Write(piece.data(), got); !r.ok()) return r;
    copied += got;
  }
  // The file must hold exactly the text: anything else is not the message that was built.
  return copied == length_ ? ResultCode::Success() : ResultCode(dos::kReadFault);
}

void JamText::Reset() {
  // Deleted while still open, so that its lock keeps a cleaner away until it is gone.
  if (!spillName_.empty()) {
    (void)DeleteFile(spillName_);
    spillName_.clear();
  }
  if (spill_.isOpen()) (void)spill_.Close();
  memory_.clear();
  length_ = 0;
  error_ = 0;
}

}  // namespace kivo
