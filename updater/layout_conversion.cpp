/*
 * Converts a configuration of the previous layout into the current one, field by field.
 * ConvertPreviousLayout first clears the three target blocks, then walks the old main and midnight
 * blocks and hands each setup, message slot and report to a helper. The helpers take their target
 * by value, but it is a view: what they set lands in the blocks of the caller's configuration.
 * Previous groups are addressed by a running index, current ones by their first slot, and the two
 * tables below link them.
 */
#include "updater/layout_conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/le_bytes.h"

namespace kivo {

namespace {

// First slots of the current groups, in the order the groups lie in both layouts.
constexpr std::array<size_t, PreviousMainBlock::kGroups> kMainGroups = {
    MainBlock::kTimesOn, MainBlock::kKeyword, MainBlock::kNthCall, MainBlock::kCarrierDrop,
    MainBlock::kWelcome, MainBlock::kUpload,  MainBlock::kWatchdog};
// The position in the table is the previous group's index, so the order matters: index 3 leads to
// kSubsExpiry. Swapping two entries would still compile but move messages to the wrong event.
constexpr std::array<size_t, PreviousMidnightBlock::kGroups> kMidnightGroups = {
    MidnightBlock::kRegular, MidnightBlock::kYearly, MidnightBlock::kMonthly,
    MidnightBlock::kSubsExpiry, MidnightBlock::kBirthday};

void ConvertSetup(const ConstSystemSetup& from, SystemSetup to) {
  to.setSystemName(from.systemName());
  to.setSysopName(from.sysopName());
  to.setDefaultSysopArea(from.defaultSysopArea());
  to.setDefaultUserArea(from.defaultUserArea());
  to.setTemplateDir(from.templateDir());
  to.setRaPath(from.raPath());
  to.setLogFile(from.logFile());
}

// Copies one slot through the accessors of both records, except for the reserved parts, which are
// written at their offsets. A field left out here would stay zero from the clearing in
// ConvertPreviousLayout, without any error.
void ConvertMessage(const PreviousMessageConfig& from, MessageConfig to) {
  to.setLanguageCond(from.languageCond());
  // Four sets of eight flags, so 32 conditions and 32 actions are carried one by one.
  for (char set = 'A'; set <= 'D'; ++set) {
    for (int flag = 1; flag <= 8; ++flag) {
      to.setCondFlags(set, flag, from.condFlags(set, flag));
      to.setActionFlags(set, flag, from.actionFlags(set, flag));
    }
  }
  to.setSexCond(from.sexCond());
  to.setGroupCond(from.groupCond());
  to.setGroupAction(from.groupAction());
  to.setMinAge(from.minAge());
  to.setMaxAge(from.maxAge());
  // The reserved parts have no accessor in the current record; they lie at the same offsets in
  // both records and are carried unchanged.
  const std::array<uint8_t, 4> reserved = from.reservedBytes();
  std::copy(reserved.begin(), reserved.end(), to.data() + PreviousMessageConfig::kReservedBytes);

  to.setSubject(from.subject());
  to.setSysopOrigin(from.sysopOrigin());
  to.setUserOrigin(from.userOrigin());
  to.setKeyword(from.keyword());
  to.setSysopArea(from.sysopArea());
  to.setUserArea(from.userArea());

  to.setSysopMsgType(from.sysopMsgType());
  to.setUserMsgType(from.userMsgType());
  to.setCoSysopFeature(from.coSysopFeature());
  to.setFileAttach(from.fileAttach());
  to.setSysopActive(from.sysopActive());
  to.setUserActive(from.userActive());
  to.setSysopTemplate(from.sysopTemplate());
  to.setUserTemplate(from.userTemplate());

  for (MessageSide side : {MessageSide::kSysop, MessageSide::kUser}) {
    to.setOriginZone(side, from.originZone(side));
    to.setOriginNet(side, from.originNet(side));
    to.setOriginNode(side, from.originNode(side));
    to.setOriginPoint(side, from.originPoint(side));
  }
  to.setDestZone(from.destZone());
  to.setDestNet(from.destNet());
  to.setDestNode(from.destNode());
  to.setDestPoint(from.destPoint());

  to.setMinSecLevel(from.minSecLevel());
  to.setMaxSecLevel(from.maxSecLevel());
  to.setSecLevelValue(from.secLevelValue());
  to.setSecLevelLimit(from.secLevelLimit());
  to.setPostDay(from.postDay());
  to.setPostMonth(from.postMonth());
  // The reserved integer is also written straight into the record, at the offset it has in the
  // previous one.
  StoreI16(to.data() + PreviousMessageConfig::kReservedInt, from.reservedInt());
  to.setCount(from.count());
  to.setPostTo(from.postTo());
  for (int n = 1; n <= 3; ++n) to.setCoSysops(n, from.coSysops(n));
  to.setSecLevelAction(from.secLevelAction());
  // The previous slot ends before this byte, so there is no value to carry over.
  to.setPostFrom(0);
}

void ConvertReport(const ConstReportConfig& from, ReportConfig to) {
  to.setOrigin(from.origin());
  to.setArea(from.area());
  to.setCoSysopFeature(from.coSysopFeature());
  to.setActive(from.active());
  to.setTemplateName(from.templateName());
  to.setMsgType(from.msgType());
  // The day of the week is carried for the weekly report only; the daily one passes through the
  // same helper and skips it.
  if (to.isWeekly()) to.setDayOfWeek(from.dayOfWeek());
  to.setZone(from.zone());
  to.setNet(from.net());
  to.setNode(from.node());
  to.setPoint(from.point());
  for (int n = 1; n <= 3; ++n) to.setCoSysops(n, from.coSysops(n));
}

}  // namespace

void ConvertPreviousLayout(const PreviousConfig& from, KivoConfig& to) {
  // Clearing comes before any copying, so that bytes no step below writes end as zero instead of
  // keeping what `to` held before.
  for (RecordView block :
       {RecordView(to.main()), RecordView(to.midnight()), RecordView(to.externals())}) {
    std::fill(block.data(), block.data() + block.size(), uint8_t{0});
  }

  const PreviousMainBlock& oldMain = from.main();
  MainBlock& newMain = to.main();
  ConvertSetup(oldMain.setup(), newMain.setup());
  for (int g = 0; g < PreviousMainBlock::kGroups; ++g) {
    for (int n = 1; n <= PreviousMainBlock::kSlots; ++n) {
      // Groups count from 0 and slots from 1. With g = 2 and n = 1 the first slot of the third
      // previous group goes to the first slot of kNthCall; the slot number within a group does not
      // change.
      ConvertMessage(oldMain.Slot(g, n), newMain.Slot(kMainGroups[g], n));
    }
  }
  for (int n = 1; n <= 10; ++n) newMain.setDoorStrings(n, oldMain.doorStrings(n));
  newMain.setDoorFeature(oldMain.doorFeature());

  const PreviousMidnightBlock& oldMidnight = from.midnight();
  MidnightBlock& newMidnight = to.midnight();
  ConvertReport(oldMidnight.daily(), newMidnight.daily());
  ConvertReport(oldMidnight.weekly(), newMidnight.weekly());
  for (int g = 0; g < PreviousMidnightBlock::kGroups; ++g) {
    for (int n = 1; n <= PreviousMidnightBlock::kSlots; ++n) {
      // Works like the main block but with its own table: g = 1 leads to kYearly.
      ConvertMessage(oldMidnight.Slot(g, n), newMidnight.Slot(kMidnightGroups[g], n));
    }
  }
  // The reserved byte is written by offset, so that its old value survives the clearing above.
  newMidnight.data()[MidnightBlock::kReserved] = oldMidnight.reserved();

  // Block 3 stays zero: no external programs configured.
}

}  // namespace kivo
