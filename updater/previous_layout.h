// The previous layout of KIVO.CFG, the one kivoupd converts: byte-image views of its records and
// the file held in memory.
//
// The previous file is 80729 bytes with no header: a block 1 of 47218 bytes followed by a block
// 2 of 33511 bytes, and no block of external programs. Its message slot record is 660 bytes,
// the current MessageConfig without its last byte (postFrom); every field before that lies at
// the same offset as in MessageConfig. So the groups of ten slots are 6600 bytes long and each
// later part of a block lies earlier than in the current layout. The system setup part and the
// two report records are unchanged and are read through the current SystemSetup and
// ReportConfig views.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/config_index.h"
#include "common/fido_address.h"
#include "common/message_config.h"
#include "common/record_view.h"
#include "common/report_config.h"
#include "common/system_setup.h"

namespace kivo {

// One message slot of the previous layout (660 bytes). Read-only view: the updater only reads
// this layout. Indexed accessors take 1-based indexes (flag set 'A'..'D' and flag 1..8,
// co-sysop 1..3) and throw std::out_of_range outside them.
class PreviousMessageConfig : public ConstRecordView {
 public:
  static constexpr size_t kSize = 660;
  static constexpr size_t kReservedBytes = 73;  // four bytes, not used, carried unchanged
  static constexpr size_t kReservedInt = 511;   // one int, not used, carried unchanged
  using ConstRecordView::ConstRecordView;

  uint16_t languageCond() const { return U16(0); }
  char condFlags(char set, int flag) const { return Char(FlagOffset(2, set, flag)); }
  char actionFlags(char set, int flag) const { return Char(FlagOffset(34, set, flag)); }
  char sexCond() const { return Char(66); }
  uint16_t groupCond() const { return U16(67); }
  uint16_t groupAction() const { return U16(69); }
  uint8_t minAge() const { return U8(71); }
  uint8_t maxAge() const { return U8(72); }
  std::array<uint8_t, 4> reservedBytes() const {
    return {U8(kReservedBytes), U8(kReservedBytes + 1), U8(kReservedBytes + 2),
            U8(kReservedBytes + 3)};
  }

  std::string subject() const { return Str(77, 60); }
  std::string sysopOrigin() const { return Str(138, 60); }
  std::string userOrigin() const { return Str(199, 60); }
  std::string keyword() const { return Str(260, 60); }
  std::string sysopArea() const { return Str(321, 60); }
  std::string userArea() const { return Str(382, 60); }

  char sysopMsgType() const { return Char(443); }
  char userMsgType() const { return Char(444); }
  bool coSysopFeature() const { return Flag(445); }
  bool fileAttach() const { return Flag(446); }
  bool sysopActive() const { return Flag(447); }
  bool userActive() const { return Flag(448); }
  std::string sysopTemplate() const { return Str(449, 12); }
  std::string userTemplate() const { return Str(462, 12); }

  // The address pairs are interleaved as in MessageConfig: sysop zone, user zone, sysop net...
  int16_t originZone(MessageSide side) const { return I16(475 + SideShift(side)); }
  int16_t originNet(MessageSide side) const { return I16(479 + SideShift(side)); }
  int16_t originNode(MessageSide side) const { return I16(483 + SideShift(side)); }
  int16_t originPoint(MessageSide side) const { return I16(487 + SideShift(side)); }
  int16_t destZone() const { return I16(491); }
  int16_t destNet() const { return I16(493); }
  int16_t destNode() const { return I16(495); }
  int16_t destPoint() const { return I16(497); }

  uint16_t minSecLevel() const { return U16(499); }
  uint16_t maxSecLevel() const { return U16(501); }
  uint16_t secLevelValue() const { return U16(503); }
  uint16_t secLevelLimit() const { return U16(505); }
  int16_t postDay() const { return I16(507); }
  int16_t postMonth() const { return I16(509); }
  int16_t reservedInt() const { return I16(kReservedInt); }
  int16_t count() const { return I16(513); }
  std::string postTo() const { return Str(515, 35); }
  std::string coSysops(int n) const { return Str(ElementOffset(551, 36, n, 3), 35); }
  char secLevelAction() const { return Char(659); }

 private:
  static size_t FlagOffset(size_t first, char set, int flag) {
    if (set < 'A' || set > 'D') {
      throw std::out_of_range(std::string("flag set ") + set + " outside A..D");
    }
    return ElementOffset(first + 8 * static_cast<size_t>(set - 'A'), 1, flag, 8);
  }
  static size_t SideShift(MessageSide side) { return side == MessageSide::kUser ? 2 : 0; }
};

static_assert(MessageConfig::kSize == PreviousMessageConfig::kSize + 1);

// Block 1 of the previous layout (47218 bytes): the system setup, the seven groups of ten slots
// in the order of the current MainBlock, the door strings and the door feature flag.
class PreviousMainBlock : public ConstRecordView {
 public:
  static constexpr size_t kSize = 47218;
  static constexpr int kSlots = 10;
  static constexpr int kGroups = 7;
  static constexpr size_t kGroupSize = kSlots * PreviousMessageConfig::kSize;
  static constexpr size_t kFirstGroup = SystemSetup::kSize;
  static constexpr size_t kDoorStrings = kFirstGroup + kGroups * kGroupSize;
  static constexpr size_t kDoorFeature = kDoorStrings + 10 * 61;
  using ConstRecordView::ConstRecordView;

  ConstSystemSetup setup() const { return Sub<ConstSystemSetup>(0); }
  // Slot n (1..10) of group g (0 times on, 1 keyword, 2 Nth call, 3 carrier drop, 4 welcome,
  // 5 upload, 6 watchdog); out of range throws std::out_of_range.
  PreviousMessageConfig Slot(int group, int n) const {
    const size_t first = ElementOffset(kFirstGroup, kGroupSize, group + 1, kGroups);
    return Sub<PreviousMessageConfig>(
        ElementOffset(first, PreviousMessageConfig::kSize, n, kSlots));
  }
  std::string doorStrings(int n) const { return Str(ElementOffset(kDoorStrings, 61, n, 10), 60); }
  bool doorFeature() const { return Flag(kDoorFeature); }
};

static_assert(PreviousMainBlock::kDoorStrings == 46607);
static_assert(PreviousMainBlock::kDoorFeature + 1 == PreviousMainBlock::kSize);

// Block 2 of the previous layout (33511 bytes): the daily and weekly reports, the five groups
// of ten slots in the order of the current MidnightBlock, and the reserved last byte.
class PreviousMidnightBlock : public ConstRecordView {
 public:
  static constexpr size_t kSize = 33511;
  static constexpr int kSlots = 10;
  static constexpr int kGroups = 5;
  static constexpr size_t kGroupSize = kSlots * PreviousMessageConfig::kSize;
  static constexpr size_t kDaily = 0;
  static constexpr size_t kWeekly = kDaily + ReportConfig::kDailySize;
  static constexpr size_t kFirstGroup = kWeekly + ReportConfig::kWeeklySize;
  static constexpr size_t kReserved = kFirstGroup + kGroups * kGroupSize;
  using ConstRecordView::ConstRecordView;

  ConstReportConfig daily() const {
    return ConstReportConfig(data() + kDaily, ReportConfig::kDailySize);
  }
  ConstReportConfig weekly() const {
    return ConstReportConfig(data() + kWeekly, ReportConfig::kWeeklySize);
  }
  // Slot n (1..10) of group g (0 regular, 1 yearly, 2 monthly, 3 subscription expiry,
  // 4 birthday); out of range throws std::out_of_range.
  PreviousMessageConfig Slot(int group, int n) const {
    const size_t first = ElementOffset(kFirstGroup, kGroupSize, group + 1, kGroups);
    return Sub<PreviousMessageConfig>(
        ElementOffset(first, PreviousMessageConfig::kSize, n, kSlots));
  }
  uint8_t reserved() const { return U8(kReserved); }
};

static_assert(PreviousMidnightBlock::kReserved == 33510);
static_assert(PreviousMidnightBlock::kReserved + 1 == PreviousMidnightBlock::kSize);

// A whole file of the previous layout in memory: both blocks, zero-filled until read.
class PreviousConfig {
 public:
  static constexpr size_t kMainOffset = 0;
  static constexpr size_t kMidnightOffset = PreviousMainBlock::kSize;
  static constexpr size_t kFileSize = kMidnightOffset + PreviousMidnightBlock::kSize;

  const PreviousMainBlock& main() const { return main_.view(); }
  const PreviousMidnightBlock& midnight() const { return midnight_.view(); }

  // Reads block 1 and then block 2 from `dosPath`, opened for reading and writing with
  // deny-none sharing. Throws RuntimeError with the DOS error of a failed open or read, or 100
  // (read past end) when the file ends before the blocks do; the blocks are then partly read.
  // Bytes behind block 2 are not read.
  void Load(std::string_view dosPath);

 private:
  OwnedRecord<PreviousMainBlock> main_;
  OwnedRecord<PreviousMidnightBlock> midnight_;
};

static_assert(PreviousConfig::kFileSize == 80729);

}  // namespace kivo
