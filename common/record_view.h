// Byte images of fixed-layout records.
//
// A record type of the system's files is a view over exactly its number of bytes, with named
// accessors at the layout's offsets. ConstRecordView supplies the typed loads and stores the
// accessors are written with; OwnedRecord<View> holds the bytes of a record that stands alone
// (one read from a file, or a default built in memory).
//
// Views are const-correct: getters are const members and setters are not, so a const view (a
// `const StateRecord&`, the blocks of a `const KivoConfig&`) only reads. A record that is
// handed out by value from a const object has a read-only class of its own (ConstMessageConfig
// beside MessageConfig): the const accessor answers that one, which has no setters at all.
//
//   class StateRecord : public RecordView {
//    public:
//     static constexpr size_t kSize = 2504;
//     using RecordView::RecordView;
//     char uploadState() const { return Char(1); }
//     void setUploadState(char v) { SetChar(1, v); }
//   };
//   OwnedRecord<StateRecord> rec;   // zero-filled
//   rec->setUploadState('U');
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

// A read-only view: the typed loads the getters are written with. The stores are here too,
// protected, for the writable views below to write their setters with; a read-only record
// class never calls them (it has no setters).
class ConstRecordView {
 public:
  ConstRecordView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 protected:
  uint8_t U8(size_t off) const { return *At(off, 1); }
  char Char(size_t off) const { return static_cast<char>(*At(off, 1)); }
  bool Flag(size_t off) const { return *At(off, 1) != 0; }
  uint16_t U16(size_t off) const { return LoadU16(At(off, 2)); }
  int16_t I16(size_t off) const { return LoadI16(At(off, 2)); }
  uint32_t U32(size_t off) const { return LoadU32(At(off, 4)); }
  int32_t I32(size_t off) const { return LoadI32(At(off, 4)); }
  // A stored string of capacity `cap` occupies cap + 1 bytes at `off`.
  std::string Str(size_t off, size_t cap) const { return LoadStoredString(At(off, cap + 1), cap); }
  // A read-only sub-record of type R at `off`.
  template <class R>
  R Sub(size_t off) const {
    return R(At(off, R::kSize), R::kSize);
  }

  // Stores, for writable views only: a view built over writable bytes (Writable below) is the
  // only one that calls them, so the cast away of const never reaches bytes that are const.
  void SetU8(size_t off, uint8_t v) { *WritableAt(off, 1) = v; }
  void SetChar(size_t off, char v) { *WritableAt(off, 1) = static_cast<uint8_t>(v); }
  void SetFlag(size_t off, bool v) { *WritableAt(off, 1) = v ? 1 : 0; }
  void SetU16(size_t off, uint16_t v) { StoreU16(WritableAt(off, 2), v); }
  void SetI16(size_t off, int16_t v) { StoreI16(WritableAt(off, 2), v); }
  void SetU32(size_t off, uint32_t v) { StoreU32(WritableAt(off, 4), v); }
  void SetI32(size_t off, int32_t v) { StoreI32(WritableAt(off, 4), v); }
  void SetStr(size_t off, size_t cap, std::string_view v) {
    StoreStoredString(WritableAt(off, cap + 1), cap, v);
  }
  uint8_t* WritableAt(size_t off, size_t len) { return const_cast<uint8_t*>(At(off, len)); }

 private:
  const uint8_t* At(size_t off, size_t len) const {
    assert(off + len <= size_);
    (void)len;
    return data_ + off;
  }

  const uint8_t* data_;
  size_t size_;
};

// The writable view of the read-only record view `Const`: the same getters over bytes that may
// be written, which a record's writable class (deriving from this) gives its setters for. The
// setters are non-const members, so a const view of any kind cannot write:
//
//   class ConstExternalConfig : public ConstRecordView { ... getters ... };
//   class ExternalConfig : public Writable<ConstExternalConfig> { ... setters ... };
//
// A writable view passes for its read-only one (ExternalConfig is a ConstExternalConfig);
// nothing turns a read-only view back into a writable one.
template <class Const>
class Writable : public Const {
 public:
  Writable(uint8_t* data, size_t size) : Const(data, size) {}

  using Const::bytes;
  using Const::data;
  uint8_t* data() { return this->WritableAt(0, 0); }
  std::span<uint8_t> bytes() { return {data(), this->size()}; }

 protected:
  // A writable sub-record of type R at `off`.
  template <class R>
  R WritableSub(size_t off) {
    return R(this->WritableAt(off, R::kSize), R::kSize);
  }
};

// The writable view of a record that has no read-only class of its own: a const RecordView&
// reads, a RecordView& writes.
class RecordView : public Writable<ConstRecordView> {
 public:
  using Writable::Writable;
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

  // The record converts to its view, so that a function over the view takes the record.
  operator View&() { return view_; }              // NOLINT: implicit on purpose
  operator const View&() const { return view_; }  // NOLINT: implicit on purpose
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
