// ExternalsBlock: block 3 of KIVO.CFG (2040 bytes), a view over its bytes: three groups of ten
// scheduled external programs (regular, yearly, monthly), 68 bytes each.
#pragma once

#include "common/config_index.h"
#include "common/external_config.h"
#include "common/record_view.h"

namespace kivo {

class ExternalsBlock : public RecordView {
 public:
  static constexpr size_t kSize = 2040;
  static constexpr int kSlots = 10;
  static constexpr size_t kGroupSize = kSlots * ExternalConfig::kSize;
  static constexpr size_t kRegular = 0;
  static constexpr size_t kYearly = kRegular + kGroupSize;
  static constexpr size_t kMonthly = kYearly + kGroupSize;
  using RecordView::RecordView;

  // Program n (1..10) of each group; n outside 1..10 throws std::out_of_range.
  // Read-only views from a const block, writable ones from a block that may be written.
  ConstExternalConfig regularExternals(int n) const { return Slot(kRegular, n); }
  ExternalConfig regularExternals(int n) { return Slot(kRegular, n); }
  ConstExternalConfig yearlyExternals(int n) const { return Slot(kYearly, n); }
  ExternalConfig yearlyExternals(int n) { return Slot(kYearly, n); }
  ConstExternalConfig monthlyExternals(int n) const { return Slot(kMonthly, n); }
  ExternalConfig monthlyExternals(int n) { return Slot(kMonthly, n); }

 private:
  ConstExternalConfig Slot(size_t first, int n) const {
    return Sub<ConstExternalConfig>(ElementOffset(first, ExternalConfig::kSize, n, kSlots));
  }
  ExternalConfig Slot(size_t first, int n) {
    return WritableSub<ExternalConfig>(ElementOffset(first, ExternalConfig::kSize, n, kSlots));
  }
};

static_assert(ExternalsBlock::kMonthly + ExternalsBlock::kGroupSize == ExternalsBlock::kSize);

}  // namespace kivo
