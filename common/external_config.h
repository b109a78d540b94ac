// ExternalConfig: one scheduled external program of KIVO.CFG (68 bytes), a view over its
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo {

class ExternalConfig : public RecordView {
 public:
  static constexpr size_t kSize = 68;
  using RecordView::RecordView;

  bool active() const { return Flag(0); }
  void setActive(bool v) const { SetFlag(0, v); }
  // Program name (found through the PATH) and its parameters.
  std::string commandLine() const { return Str(1, 60); }
  void setCommandLine(std::string_view v) const { SetStr(1, 60, v); }
  // Monthly and yearly: day of the month 1..31, 0 not set (not run).
  int16_t runDay() const { return I16(62); }
  void setRunDay(int16_t v) const { SetI16(62, v); }
  // Yearly: month 1..12, 0 not set.
  int16_t runMonth() const { return I16(64); }
  void setRunMonth(int16_t v) const { SetI16(64, v); }
  // Regular: interval in days; 0 means the program is not run.
  int16_t frequency() const { return I16(66); }
  void setFrequency(int16_t v) const { SetI16(66, v); }
};

// frequency, the last field, ends the record.
static_assert(66 + 2 == ExternalConfig::kSize);

}  // namespace kivo
