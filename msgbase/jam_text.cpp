#include "msgbase/jam_text.h"

#include <array>
#include <cstdio>
#include <random>

#include "platform/dos_error.h"

namespace kivo {

namespace {

std::string RandomSpillName() {
  // Fresh bits from the system for every name: processes forked from one parent must not
  // share a generator's state, and with it their names. 36 of them: six hex digits of name
  // behind "KV" and three of extension.
  std::random_device random;
  uint64_t bits = ((static_cast<uint64_t>(random()) << 32) | random()) & 0xFFFFFFFFFull;
  char name[16];
  std::snprintf(name, sizeof name, "KV%06X.%03X", static_cast<unsigned>(bits >> 12),
                static_cast<unsigned>(bits & 0xFFF));
  return name;
}

}  // namespace

JamText::JamText() { memory_.reserve(kMemoryLimit); }

JamText::~JamText() { Reset(); }

void JamText::Append(char c) {
  if (memory_.size() >= kMemoryLimit) Spill();
  memory_.push_back(c);
  ++length_;
}

ResultCode JamText::CreateSpillFile() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = RandomSpillName();
    if (FileExists(name)) continue;
    ResultCode r = SharedFile::Create(name, spill_);
    if (r.ok()) spillName_ = name;
    return r;
  }
  return dos::kAccessDenied;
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
  if (spill_.isOpen()) (void)spill_.Close();
  if (!spillName_.empty()) {
    (void)DeleteFile(spillName_);
    spillName_.clear();
  }
  memory_.clear();
  length_ = 0;
  error_ = 0;
}

}  // namespace kivo
