// The record of KIVODAY.DAT, the progress of the daily pass (daily_progress.h): one 128-byte
// copy, of which the file keeps two (at offsets 0 and 512, in sectors of their own) and
// writes them in turn, so that a write cut short by a crash spoils at most the copy being
// written and the other one still holds the last place. A copy counts when its signature and
// its check value are right; of two that count, the one with the higher sequence number.
//
// | offset | width | meaning |
// |---|---|---|
// | 0 | 4 | signature "KVDP" |
// | 4 | 32-bit | sequence number, one more for every copy written |
// | 8 | string of up to 10 | the date of the pass, as the date of the last daily pass |
// | 19 | flag | the pass is finished |
// | 20 | 8-bit | step of the last place passed (DailyStep) |
// | 21 | 8-bit | copy of the last place passed |
// | 24 | 32-bit | major number of the last place passed |
// | 28 | 32-bit | minor number of the last place passed |
// | 32 | 32-bit | length in bytes of the name list being written at that place |
// | 36 | flag | the weekly counters' roll-up is under way, to the values below |
// | 38 | 28 x 16-bit | the weekly counters after the roll-up, in kWeeklyCounterSources order |
// | 124 | 32-bit | check value of bytes 0 to 123 (CRC-32 of IEEE 802.3) |
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo {

class DailyProgressRecord : public RecordView {
 public:
  static constexpr size_t kSize = 128;
  static constexpr size_t kRollUpCounters = 28;
  static constexpr size_t kDateCapacity = 10;
  using RecordView::RecordView;

  bool hasSignature() const { return U32(0) == kSignature; }
  void setSignature() { SetU32(0, kSignature); }
  uint32_t sequence() const { return U32(4); }
  void setSequence(uint32_t v) { SetU32(4, v); }
  std::string date() const { return Str(8, kDateCapacity); }
  void setDate(std::string_view v) { SetStr(8, kDateCapacity, v); }
  bool finished() const { return Flag(19); }
  void setFinished(bool v) { SetFlag(19, v); }
  uint8_t step() const { return U8(20); }
  void setStep(uint8_t v) { SetU8(20, v); }
  uint8_t copy() const { return U8(21); }
  void setCopy(uint8_t v) { SetU8(21, v); }
  uint32_t major() const { return U32(24); }
  void setMajor(uint32_t v) { SetU32(24, v); }
  uint32_t minor() const { return U32(28); }
  void setMinor(uint32_t v) { SetU32(28, v); }
  uint32_t listLength() const { return U32(32); }
  void setListLength(uint32_t v) { SetU32(32, v); }
  bool rollUpArmed() const { return Flag(36); }
  void setRollUpArmed(bool v) { SetFlag(36, v); }
  uint16_t rollUpCounter(size_t i) const { return U16(38 + 2 * i); }
  void setRollUpCounter(size_t i, uint16_t v) { SetU16(38 + 2 * i, v); }
  uint32_t checkValue() const { return U32(124); }
  void setCheckValue(uint32_t v) { SetU32(124, v); }

  // The check value the record's bytes 0 to 123 call for.
  uint32_t ComputeCheckValue() const;

 private:
  static constexpr uint32_t kSignature = 0x5044564B;  // "KVDP"
};

static_assert(DailyProgressRecord::kSize == 128);
static_assert(38 + 2 * DailyProgressRecord::kRollUpCounters <= 124);

}  // namespace kivo
