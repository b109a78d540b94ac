/*
 * Turns the record size into the byte shift, 0 or 2, that places every field behind msgType, and
 * guards the one field that only the weekly form has.
 */
#include "common/report_config.h"

#include <algorithm>
#include <stdexcept>

#include "common/config_index.h"

namespace kivo {

namespace {
size_t ShiftForSize(size_t size) {
  if (size == ReportConfig::kDailySize) return 0;
  if (size == ReportConfig::kWeeklySize) return 2;
  throw std::invalid_argument("a report record is 254 or 256 bytes, not " + std::to_string(size));
}
}  // namespace

ConstReportConfig::ConstReportConfig(const uint8_t* data, size_t size)
    : ConstRecordView(data, size), shift_(ShiftForSize(size)) {}

void ReportConfig::SetCreationValues() {
  std::fill(data(), data() + size(), uint8_t{0});
  setMsgType('L');
}

void ReportConfig::setDayOfWeek(int16_t v) {
  // In the daily form offset 138 holds the zone, so a store there would overwrite the address.
  if (!isWeekly()) throw std::logic_error("the daily report has no day of the week");
  SetI16(138, v);
}

size_t ConstReportConfig::CoSysopOffset(int n) const {
  return ElementOffset(146 + shift_, 36, n, 3);
}

}  // namespace kivo
