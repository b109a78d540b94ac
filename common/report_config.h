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

class ReportConfig : public RecordView {
 public:
  static constexpr size_t kDailySize = 254;
  static constexpr size_t kWeeklySize = 256;

  // `size` must be kDailySize or kWeeklySize; anything else throws std::invalid_argument.
  ReportConfig(uint8_t* data, size_t size);

  bool isWeekly() const { return shift_ != 0; }

  // Writes the values of a newly created report over every byte of the record: msgType "L",
  // everything else 0 or empty (so a weekly dayOfWeek of 0, not set).
  void SetCreationValues() const;

  // Origin line of an echomail report.
  std::string origin() const { return Str(0, 60); }
  void setOrigin(std::string_view v) const { SetStr(0, 60, v); }
  // Message area string; empty or "H000" means not set.
  std::string area() const { return Str(61, 60); }
  void setArea(std::string_view v) const { SetStr(61, 60, v); }
  bool coSysopFeature() const { return Flag(122); }
  void setCoSysopFeature(bool v) const { SetFlag(122, v); }
  bool active() const { return Flag(123); }
  void setActive(bool v) const { SetFlag(123, v); }
  // The field `template` (a C++ keyword, hence the longer name): the template file name.
  std::string templateName() const { return Str(124, 12); }
  void setTemplateName(std::string_view v) const { SetStr(124, 12, v); }
  // 'L' local, 'E' echomail.
  char msgType() const { return Char(137); }
  void setMsgType(char v) const { SetChar(137, v); }
  // Weekly form only: 1 Monday .. 7 Sunday, 0 not set. The daily form has no such field: it
  // reads 0 and setting it throws std::logic_error.
  int16_t dayOfWeek() const { return isWeekly() ? I16(138) : 0; }
  void setDayOfWeek(int16_t v) const;
  // Origin address.
  int16_t zone() const { return I16(138 + shift_); }
  void setZone(int16_t v) const { SetI16(138 + shift_, v); }
  int16_t net() const { return I16(140 + shift_); }
  void setNet(int16_t v) const { SetI16(140 + shift_, v); }
  int16_t node() const { return I16(142 + shift_); }
  void setNode(int16_t v) const { SetI16(142 + shift_, v); }
  int16_t point() const { return I16(144 + shift_); }
  void setPoint(int16_t v) const { SetI16(144 + shift_, v); }
  // Co-sysop names 1..3; another index throws std::out_of_range.
  std::string coSysops(int n) const { return Str(CoSysopOffset(n), 35); }
  void setCoSysops(int n, std::string_view v) const { SetStr(CoSysopOffset(n), 35, v); }

 private:
  size_t CoSysopOffset(int n) const;

  size_t shift_;
};

// The three co-sysop names, 36 bytes each, fill each form to its end.
static_assert(146 + 3 * 36 == ReportConfig::kDailySize);
static_assert(ReportConfig::kDailySize + 2 == ReportConfig::kWeeklySize);

}  // namespace kivo
