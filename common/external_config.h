// ExternalConfig: one scheduled external program of KIVO.CFG (68 bytes), a view over its
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo {

// ConstExternalConfig: the read-only view of the record.
class ConstExternalConfig : public ConstRecordView {
 public:
  static constexpr size_t kSize = 68;
  using ConstRecordView::ConstRecordView;

  bool active() const { return Flag(0); }
  // Program name (found through the PATH) and its parameters.
  std::string commandLine() const { return Str(1, 60); }
  // Monthly and yearly: day of the month 1..31, 0 not set (not run).
  int16_t runDay() const { return I16(62); }
  // Yearly: month 1..12, 0 not set.
  int16_t runMonth() const { return I16(64); }
  // Regular: interval in days; 0 means the program is not run.
  int16_t frequency() const { return I16(66); }
};

// ExternalConfig: the writable view of the same bytes, with the setters.
class ExternalConfig : public Writable<ConstExternalConfig> {
 public:
  using Writable::Writable;

  void setActive(bool v) { SetFlag(0, v); }
  void setCommandLine(std::string_view v) { SetStr(1, 60, v); }
  void setRunDay(int16_t v) { SetI16(62, v); }
  void setRunMonth(int16_t v) { SetI16(64, v); }
  void setFrequency(int16_t v) { SetI16(66, v); }
};

// frequency, the last field, ends the record.
static_assert(66 + 2 == ExternalConfig::kSize);

}  // namespace kivo
