// ReportConfig: the configuration of one of the two sysop reports of KIVO.CFG, a view over its
// bytes. The daily form is 254 bytes; the weekly form is 256 bytes because it has dayOfWeek
// after msgType, which moves every later field by two bytes. The view knows its form from the
// size it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo {

// ConstReportConfig: the read-only view of the record.
class ConstReportConfig : public ConstRecordView {
 public:
  static constexpr size_t kDailySize = 254;
  static constexpr size_t kWeeklySize = 256;

  // `size` must be kDailySize or kWeeklySize; anything else throws std::invalid_argument.
  ConstReportConfig(const uint8_t* data, size_t size);

  bool isWeekly() const { return shift_ != 0; }

  // Origin line of an echomail report.
  std::string origin() const { return Str(0, 60); }
  // Message area string; empty or "H000" means not set.
  std::string area() const { return Str(61, 60); }
  bool coSysopFeature() const { return Flag(122); }
  bool active() const { return Flag(123); }
  // The field `template` (a C++ keyword, hence the longer name): the template file name.
  std::string templateName() const { return Str(124, 12); }
  // 'L' local, 'E' echomail.
  char msgType() const { return Char(137); }
  // Weekly form only: 1 Monday .. 7 Sunday, 0 not set. The daily form has no such field: it
  // reads 0 and setting it throws std::logic_error.
  int16_t dayOfWeek() const { return isWeekly() ? I16(138) : 0; }
  // Origin address.
  int16_t zone() const { return I16(138 + shift_); }
  int16_t net() const { return I16(140 + shift_); }
  int16_t node() const { return I16(142 + shift_); }
  int16_t point() const { return I16(144 + shift_); }
  // Co-sysop names 1..3; another index throws std::out_of_range.
  std::string coSysops(int n) const { return Str(CoSysopOffset(n), 35); }

 protected:
  size_t CoSysopOffset(int n) const;

  size_t shift_;
};

// ReportConfig: the writable view of the same bytes, with the setters.
class ReportConfig : public Writable<ConstReportConfig> {
 public:
  using Writable::Writable;

  // Writes the values of a newly created report over every byte of the record: msgType "L",
  // everything else 0 or empty (so a weekly dayOfWeek of 0, not set).
  void SetCreationValues();
  void setOrigin(std::string_view v) { SetStr(0, 60, v); }
  void setArea(std::string_view v) { SetStr(61, 60, v); }
  void setCoSysopFeature(bool v) { SetFlag(122, v); }
  void setActive(bool v) { SetFlag(123, v); }
  void setTemplateName(std::string_view v) { SetStr(124, 12, v); }
  void setMsgType(char v) { SetChar(137, v); }
  void setDayOfWeek(int16_t v);
  void setZone(int16_t v) { SetI16(138 + shift_, v); }
  void setNet(int16_t v) { SetI16(140 + shift_, v); }
  void setNode(int16_t v) { SetI16(142 + shift_, v); }
  void setPoint(int16_t v) { SetI16(144 + shift_, v); }
  void setCoSysops(int n, std::string_view v) { SetStr(CoSysopOffset(n), 35, v); }
};

// The three co-sysop names, 36 bytes each, fill each form to its end.
static_assert(146 + 3 * 36 == ReportConfig::kDailySize);
static_assert(ReportConfig::kDailySize + 2 == ReportConfig::kWeeklySize);

}  // namespace kivo
