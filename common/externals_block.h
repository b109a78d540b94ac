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
  ExternalConfig regularExternals(int n) const { return Slot(kRegular, n); }
  ExternalConfig yearlyExternals(int n) const { return Slot(kYearly, n); }
  ExternalConfig monthlyExternals(int n) const { return Slot(kMonthly, n); }

 private:
  ExternalConfig Slot(size_t first, int n) const {
    return Sub<ExternalConfig>(ElementOffset(first, ExternalConfig::kSize, n, kSlots));
  }
};

static_assert(ExternalsBlock::kMonthly + ExternalsBlock::kGroupSize == ExternalsBlock::kSize);

}  // namespace kivo
