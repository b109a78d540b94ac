// Message kinds: the 16-bit codes the engine core hands to the posting routines, and the table
// of the kinds a sysop configures in KIVO.CFG (where each kind's slots lie and how its
// template files are named by default).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kivo {

// The code of the message being posted, as passed to the posting routines and counted in the
// statistics. Code 5 is unused.
enum class MessageKind : uint16_t {
  kCarrierDrop = 1,
  kUpload = 2,
  kNewUser = 3,  // the welcome message
  kWatchdog = 4,
  kBirthdayUser = 6,
  kBirthdayReport = 7,
  kDailyReport = 8,
  kTimesOn = 9,
  kKeyword = 10,
  kWeeklyReport = 11,
  kNthCall = 12,
  kMonthly = 13,
  kYearly = 14,
  kRegular = 15,
  kSubsExpiry = 16,
};

// A kind of message configured in KIVO.CFG: a group of ten MessageConfig slots, or one of the
// two sysop reports. Listed in the order of the editor's menus.
enum class ConfigKind {
  kWelcome,
  kUpload,
  kWatchdog,
  kCarrierDrop,
  kTimesOn,
  kKeyword,
  kNthCall,
  kDailyReport,
  kWeeklyReport,
  kBirthday,
  kRegular,
  kMonthly,
  kYearly,
  kSubsExpiry,
};

struct ConfigKindInfo {
  ConfigKind kind;
  std::string_view name;  // as the editor names the kind, e.g. "Carrier Drop"
  int block;              // 1 MainBlock, 2 MidnightBlock
  size_t firstSlot;       // offset of slot 1 (or of the report record) in its block
  bool isReport;          // a ReportConfig record rather than ten MessageConfig slots
  // Slot kinds: the prefixes of the default template names ("SYSWE", "USERWE").
  // Reports: sysopTemplate is the whole default name ("DAYREPT.MSG"), userTemplate is empty.
  std::string_view sysopTemplate;
  std::string_view userTemplate;
};

// Every configurable kind, in ConfigKind order.
std::span<const ConfigKindInfo> ConfigKinds();
const ConfigKindInfo& KindInfo(ConfigKind kind);

// The template name the editor fills into an empty field: `prefix`, the slot number 1..10
// without a leading zero and ".MSG" ("USERWE" and 10 give "USERWE10.MSG").
std::string DefaultTemplateName(std::string_view prefix, int slot);

// The default sysop and user template names of slot `slot` of `kind`. For a report the sysop
// name is the report's whole name and the user name is empty (reports have no user part).
std::string DefaultSysopTemplate(ConfigKind kind, int slot);
std::string DefaultUserTemplate(ConfigKind kind, int slot);

}  // namespace kivo
