// MainBlock: block 1 of KIVO.CFG (47288 bytes), a view over its bytes: the system setup, the
// seven groups of ten message slots sent after a caller, the door strings and the door
// feature flag.
//
// Slot n (1..10) of a group that starts at G lies at G + 661 * (n - 1). The groups lie in the
// file in the order times on, keyword, Nth call, carrier drop, welcome, upload, watchdog.
#pragma once

#include <string>
#include <string_view>

#include "common/config_index.h"
#include "common/message_config.h"
#include "common/record_view.h"
#include "common/system_setup.h"

namespace kivo {

class MainBlock : public RecordView {
 public:
  static constexpr size_t kSize = 47288;
  static constexpr int kSlots = 10;
  static constexpr size_t kGroupSize = kSlots * MessageConfig::kSize;
  // First slot of each group.
  static constexpr size_t kTimesOn = SystemSetup::kSize;
  static constexpr size_t kKeyword = kTimesOn + kGroupSize;
  static constexpr size_t kNthCall = kKeyword + kGroupSize;
  static constexpr size_t kCarrierDrop = kNthCall + kGroupSize;
  static constexpr size_t kWelcome = kCarrierDrop + kGroupSize;
  static constexpr size_t kUpload = kWelcome + kGroupSize;
  static constexpr size_t kWatchdog = kUpload + kGroupSize;
  static constexpr size_t kDoorStrings = kWatchdog + kGroupSize;
  static constexpr size_t kDoorFeature = kDoorStrings + 10 * 61;
  using RecordView::RecordView;

  // The parts: read-only views from a const block, writable ones from a block that may be
  // written.
  ConstSystemSetup setup() const { return Sub<ConstSystemSetup>(0); }
  SystemSetup setup() { return WritableSub<SystemSetup>(0); }

  ConstMessageConfig timesOn(int n) const { return Slot(kTimesOn, n); }
  MessageConfig timesOn(int n) { return Slot(kTimesOn, n); }
  ConstMessageConfig keyword(int n) const { return Slot(kKeyword, n); }
  MessageConfig keyword(int n) { return Slot(kKeyword, n); }
  ConstMessageConfig nthCall(int n) const { return Slot(kNthCall, n); }
  MessageConfig nthCall(int n) { return Slot(kNthCall, n); }
  ConstMessageConfig carrierDrop(int n) const { return Slot(kCarrierDrop, n); }
  MessageConfig carrierDrop(int n) { return Slot(kCarrierDrop, n); }
  ConstMessageConfig welcome(int n) const { return Slot(kWelcome, n); }
  MessageConfig welcome(int n) { return Slot(kWelcome, n); }
  ConstMessageConfig upload(int n) const { return Slot(kUpload, n); }
  MessageConfig upload(int n) { return Slot(kUpload, n); }
  ConstMessageConfig watchdog(int n) const { return Slot(kWatchdog, n); }
  MessageConfig watchdog(int n) { return Slot(kWatchdog, n); }
  // Slot n (1..10) of the group whose first slot is at `first`; n outside 1..10 throws
  // std::out_of_range.
  ConstMessageConfig Slot(size_t first, int n) const {
    return Sub<ConstMessageConfig>(ElementOffset(first, MessageConfig::kSize, n, kSlots));
  }
  MessageConfig Slot(size_t first, int n) {
    return WritableSub<MessageConfig>(ElementOffset(first, MessageConfig::kSize, n, kSlots));
  }

  // Door strings 1..10: extracts of RemoteAccess log lines that mark a door a carrier can drop
  // in; case-sensitive.
  std::string doorStrings(int n) const { return Str(DoorOffset(n), 60); }
  void setDoorStrings(int n, std::string_view v) { SetStr(DoorOffset(n), 60, v); }
  bool doorFeature() const { return Flag(kDoorFeature); }
  void setDoorFeature(bool v) { SetFlag(kDoorFeature, v); }

 private:
  static size_t DoorOffset(int n) { return ElementOffset(kDoorStrings, 61, n, 10); }
};

static_assert(MainBlock::kDoorStrings == 46677);
static_assert(MainBlock::kDoorFeature + 1 == MainBlock::kSize);

}  // namespace kivo
