// MessageConfig: the 661-byte configuration of one message slot of KIVO.CFG, a view over its
// bytes. A slot holds a sysop part (a report to the sysop), a user part (a message to the
// caller or to the users selected), the conditions a user must meet and the actions applied
// to a user who gets the message, and a few numbers that only some kinds use.
//
// Every byte of the record is reachable and carried unchanged; the four reserved bytes at 73
// and the reserved int at 511 have no accessor. Indexed accessors take 1-based indexes (flag
// set 'A'..'D' and flag 1..8, co-sysop 1..3) and throw std::out_of_range outside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/fido_address.h"
#include "common/record_view.h"

namespace kivo {

// The value of a 16-bit language or group field meaning "ALL" (condition) or "N/C" (action).
inline constexpr uint16_t kAllOrNoChange = 256;

// Which message of a slot an origin address belongs to. The address fields are pairs, sysop
// element first, stored interleaved (sysop zone, user zone, sysop net, ...).
enum class MessageSide { kSysop = 0, kUser = 1 };

// ConstMessageConfig: the read-only view of the record, as a const KivoConfig hands it out.
class ConstMessageConfig : public ConstRecordView {
 public:
  static constexpr size_t kSize = 661;
  using ConstRecordView::ConstRecordView;

  // Conditions.
  uint16_t languageCond() const { return U16(0); }
  // Flag condition of set 'A'..'D', flag 1..8: '-' any, 'X' must be on, 'O' must be off.
  char condFlags(char set, int flag) const { return Char(FlagOffset(kCondFlags, set, flag)); }
  // Flag action of set 'A'..'D', flag 1..8: '-' no change, 'X' on, 'O' off, 'T' toggle.
  char actionFlags(char set, int flag) const { return Char(FlagOffset(kActionFlags, set, flag)); }
  // 'M' male, 'F' female, 'B' both.
  char sexCond() const { return Char(66); }
  uint16_t groupCond() const { return U16(67); }
  uint16_t groupAction() const { return U16(69); }
  uint8_t minAge() const { return U8(71); }
  uint8_t maxAge() const { return U8(72); }

  // Texts. `subject` is the file to attach when fileAttach is on.
  std::string subject() const { return Str(77, 60); }
  std::string sysopOrigin() const { return Str(138, 60); }
  std::string userOrigin() const { return Str(199, 60); }
  std::string keyword() const { return Str(260, 60); }
  std::string sysopArea() const { return Str(321, 60); }
  std::string userArea() const { return Str(382, 60); }

  // 'L' local, 'E' echomail; the user message also 'N' netmail.
  char sysopMsgType() const { return Char(443); }
  char userMsgType() const { return Char(444); }
  bool coSysopFeature() const { return Flag(445); }
  bool fileAttach() const { return Flag(446); }
  bool sysopActive() const { return Flag(447); }
  bool userActive() const { return Flag(448); }
  // Template file names, without a path.
  std::string sysopTemplate() const { return Str(449, 12); }
  std::string userTemplate() const { return Str(462, 12); }

  // Origin addresses, one per side.
  int16_t originZone(MessageSide side) const { return I16(475 + SideShift(side)); }
  int16_t originNet(MessageSide side) const { return I16(479 + SideShift(side)); }
  int16_t originNode(MessageSide side) const { return I16(483 + SideShift(side)); }
  int16_t originPoint(MessageSide side) const { return I16(487 + SideShift(side)); }
  FidoAddress originAddress(MessageSide side) const {
    return {originZone(side), originNet(side), originNode(side), originPoint(side)};
  }

  // Netmail destination of the user message.
  int16_t destZone() const { return I16(491); }
  int16_t destNet() const { return I16(493); }
  int16_t destNode() const { return I16(495); }
  int16_t destPoint() const { return I16(497); }
  FidoAddress destAddress() const { return {destZone(), destNet(), destNode(), destPoint()}; }

  // Security level condition and action.
  uint16_t minSecLevel() const { return U16(499); }
  uint16_t maxSecLevel() const { return U16(501); }
  uint16_t secLevelValue() const { return U16(503); }
  uint16_t secLevelLimit() const { return U16(505); }
  // 'X' no change, 'C' change to secLevelValue, 'R' raise / 'L' lower by secLevelValue up or
  // down to secLevelLimit.
  char secLevelAction() const { return Char(659); }

  // Kind-specific numbers: postDay (monthly, yearly), postMonth (yearly; subscription expiry:
  // reset the upload/download counters), count (times on, Nth call, regular interval, days
  // before a subscription expires).
  int16_t postDay() const { return I16(507); }
  int16_t postMonth() const { return I16(509); }
  int16_t count() const { return I16(513); }
  // Addressee of regular, monthly and yearly user messages ("@All": every matching user).
  std::string postTo() const { return Str(515, 35); }
  // Co-sysop names 1..3.
  std::string coSysops(int n) const { return Str(CoSysopOffset(n), 35); }
  // User messages come from 0 the sysop, or 1..3 the co-sysop of that number.
  uint8_t postFrom() const { return U8(660); }

 protected:
  static constexpr size_t kCondFlags = 2;
  static constexpr size_t kActionFlags = 34;
  static size_t FlagOffset(size_t first, char set, int flag);
  static size_t CoSysopOffset(int n);
  static size_t SideShift(MessageSide side) { return side == MessageSide::kUser ? 2 : 0; }
};

// MessageConfig: the writable view of the same bytes, with the setters.
class MessageConfig : public Writable<ConstMessageConfig> {
 public:
  using Writable::Writable;

  // Writes the values of a newly created slot over every byte of the record: languageCond,
  // groupCond and groupAction 256, all flag characters "-", sexCond "B", maxAge 99, both
  // message types "L", maxSecLevel 65535, secLevelAction "X", everything else 0 or empty.
  void SetCreationValues();
  void setLanguageCond(uint16_t v) { SetU16(0, v); }
  void setCondFlags(char set, int flag, char v) { SetChar(FlagOffset(kCondFlags, set, flag), v); }
  void setActionFlags(char set, int flag, char v) {
    SetChar(FlagOffset(kActionFlags, set, flag), v);
  }
  void setSexCond(char v) { SetChar(66, v); }
  void setGroupCond(uint16_t v) { SetU16(67, v); }
  void setGroupAction(uint16_t v) { SetU16(69, v); }
  void setMinAge(uint8_t v) { SetU8(71, v); }
  void setMaxAge(uint8_t v) { SetU8(72, v); }
  void setSubject(std::string_view v) { SetStr(77, 60, v); }
  void setSysopOrigin(std::string_view v) { SetStr(138, 60, v); }
  void setUserOrigin(std::string_view v) { SetStr(199, 60, v); }
  void setKeyword(std::string_view v) { SetStr(260, 60, v); }
  void setSysopArea(std::string_view v) { SetStr(321, 60, v); }
  void setUserArea(std::string_view v) { SetStr(382, 60, v); }
  void setSysopMsgType(char v) { SetChar(443, v); }
  void setUserMsgType(char v) { SetChar(444, v); }
  void setCoSysopFeature(bool v) { SetFlag(445, v); }
  void setFileAttach(bool v) { SetFlag(446, v); }
  void setSysopActive(bool v) { SetFlag(447, v); }
  void setUserActive(bool v) { SetFlag(448, v); }
  void setSysopTemplate(std::string_view v) { SetStr(449, 12, v); }
  void setUserTemplate(std::string_view v) { SetStr(462, 12, v); }
  void setOriginZone(MessageSide side, int16_t v) { SetI16(475 + SideShift(side), v); }
  void setOriginNet(MessageSide side, int16_t v) { SetI16(479 + SideShift(side), v); }
  void setOriginNode(MessageSide side, int16_t v) { SetI16(483 + SideShift(side), v); }
  void setOriginPoint(MessageSide side, int16_t v) { SetI16(487 + SideShift(side), v); }
  void setOriginAddress(MessageSide side, const FidoAddress& a) {
    setOriginZone(side, a.zone);
    setOriginNet(side, a.net);
    setOriginNode(side, a.node);
    setOriginPoint(side, a.point);
  }
  void setDestZone(int16_t v) { SetI16(491, v); }
  void setDestNet(int16_t v) { SetI16(493, v); }
  void setDestNode(int16_t v) { SetI16(495, v); }
  void setDestPoint(int16_t v) { SetI16(497, v); }
  void setDestAddress(const FidoAddress& a) {
    setDestZone(a.zone);
    setDestNet(a.net);
    setDestNode(a.node);
    setDestPoint(a.point);
  }
  void setMinSecLevel(uint16_t v) { SetU16(499, v); }
  void setMaxSecLevel(uint16_t v) { SetU16(501, v); }
  void setSecLevelValue(uint16_t v) { SetU16(503, v); }
  void setSecLevelLimit(uint16_t v) { SetU16(505, v); }
  void setSecLevelAction(char v) { SetChar(659, v); }
  void setPostDay(int16_t v) { SetI16(507, v); }
  void setPostMonth(int16_t v) { SetI16(509, v); }
  void setCount(int16_t v) { SetI16(513, v); }
  void setPostTo(std::string_view v) { SetStr(515, 35, v); }
  void setCoSysops(int n, std::string_view v) { SetStr(CoSysopOffset(n), 35, v); }
  void setPostFrom(uint8_t v) { SetU8(660, v); }
};

// The co-sysop names end where secLevelAction begins; postFrom is the last byte.
static_assert(551 + 3 * 36 == 659 && 660 + 1 == MessageConfig::kSize);

}  // namespace kivo
