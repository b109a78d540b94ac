// Byte images of fixed-layout records.
//
// A record type of the system's files is a view over exactly its number of bytes, with named
// accessors at the layout's offsets. RecordView supplies the typed loads and stores the
// accessors are written with; OwnedRecord<View> holds the bytes of a record that stands alone
// (one read from a file, or a default built in memory).
//
//   class ExternalConfig : public RecordView {
//    public:
//     static constexpr size_t kSize = 68;
//     using RecordView::RecordView;
//     bool active() const { return Flag(0); }
//   };
//   OwnedRecord<ExternalConfig> rec;   // zero-filled
//   rec->setActive(true);
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/le_bytes.h"
#include "common/stored_string.h"

namespace kivo {

class RecordView {
 public:
  RecordView(uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<uint8_t> bytes() const { return {data_, size_}; }

 protected:
  uint8_t U8(size_t off) const { return *At(off, 1); }
  void SetU8(size_t off, uint8_t v) const { *At(off, 1) = v; }
  char Char(size_t off) const { return static_cast<char>(*At(off, 1)); }
  void SetChar(size_t off, char v) const { *At(off, 1) = static_cast<uint8_t>(v); }
  bool Flag(size_t off) const { return *At(off, 1) != 0; }
  void SetFlag(size_t off, bool v) const { *At(off, 1) = v ? 1 : 0; }
  uint16_t U16(size_t off) const { return LoadU16(At(off, 2)); }
  void SetU16(size_t off, uint16_t v) const { StoreU16(At(off, 2), v); }
  int16_t I16(size_t off) const { return LoadI16(At(off, 2)); }
  void SetI16(size_t off, int16_t v) const { StoreI16(At(off, 2), v); }
  uint32_t U32(size_t off) const { return LoadU32(At(off, 4)); }
  void SetU32(size_t off, uint32_t v) const { StoreU32(At(off, 4), v); }
  int32_t I32(size_t off) const { return LoadI32(At(off, 4)); }
  void SetI32(size_t off, int32_t v) const { StoreI32(At(off, 4), v); }
  // A stored string of capacity `cap` occupies cap + 1 bytes at `off`.
  std::string Str(size_t off, size_t cap) const { return LoadStoredString(At(off, cap + 1), cap); }
  void SetStr(size_t off, size_t cap, std::string_view v) const {
    StoreStoredString(At(off, cap + 1), cap, v);
  }
  // A sub-record of type R at `off`.
  template <class R>
  R Sub(size_t off) const {
    return R(At(off, R::kSize), R::kSize);
  }

 private:
  uint8_t* At(size_t off, size_t len) const {
    assert(off + len <= size_);
    (void)len;
    return data_ + off;
  }

  uint8_t* data_;
  size_t size_;
};

// The bytes of one record of type View, zero-filled on construction.
template <class View>
class OwnedRecord {
 public:
  OwnedRecord() : view_(bytes_.data(), View::kSize) {}
  OwnedRecord(const OwnedRecord& other) : bytes_(other.bytes_), view_(bytes_.data(), View::kSize) {}
  OwnedRecord& operator=(const OwnedRecord& other) {
    bytes_ = other.bytes_;
    return *this;
  }

  View* operator->() { return &view_; }
  const View* operator->() const { return &view_; }
  View& view() { return view_; }
  const View& view() const { return view_; }
  std::array<uint8_t, View::kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, View::kSize>& bytes() const { return bytes_; }

 private:
  std::array<uint8_t, View::kSize> bytes_{};
  View view_;
};

}  // namespace kivo
