// Result codes of fallible operations.
//
// Operations that can fail answer a 16-bit code: 0 is success, anything else is a DOS error
// number (see dos_error.h) or a message base code (5 lock refused, 99 text file full, 5000
// inconsistent Hudson base). The wrapper is [[nodiscard]] so that no code is dropped silently.
#pragma once

#include <cstdint>

namespace kivo {

class [[nodiscard]] ResultCode {
 public:
  constexpr ResultCode() = default;
  constexpr ResultCode(uint16_t code) : code_(code) {}  // NOLINT: implicit from a number on purpose

  constexpr bool ok() const { return code_ == 0; }
  constexpr uint16_t code() const { return code_; }
  constexpr bool operator==(const ResultCode&) const = default;
  constexpr bool operator==(uint16_t other) const { return code_ == other; }

  static constexpr ResultCode Success() { return ResultCode(0); }

 private:
  uint16_t code_ = 0;
};

}  // namespace kivo
