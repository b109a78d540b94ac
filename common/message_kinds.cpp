/*
 * Holds the constant table of configurable message kinds and answers lookups in it by position.
 * Both default-name functions go through KindInfo and branch on isReport: a report carries one
 * whole file name, while a slot kind builds its name from a prefix and the slot number.
 */
#include "common/message_kinds.h"

#include <array>

#include "common/main_block.h"
#include "common/midnight_block.h"

namespace kivo {

namespace {

// Rows follow the menu order, not the storage order: Birthday stands before Regular Post, yet its
// slots start at offset 26950 of the midnight block and those of Regular Post at 510.
constexpr std::array<ConfigKindInfo, 14> kKinds{{
    {ConfigKind::kWelcome, "Welcome", 1, MainBlock::kWelcome, false, "SYSWE", "USERWE"},
    {ConfigKind::kUpload, "Upload", 1, MainBlock::kUpload, false, "SYSUP", "USERUP"},
    {ConfigKind::kWatchdog, "Watchdog", 1, MainBlock::kWatchdog, false, "SYSWD", "USERWD"},
    {ConfigKind::kCarrierDrop, "Carrier Drop", 1, MainBlock::kCarrierDrop, false, "SYSCD",
     "USERCD"},
    {ConfigKind::kTimesOn, "Times on", 1, MainBlock::kTimesOn, false, "SYSTO", "USERTO"},
    {ConfigKind::kKeyword, "KeyWord", 1, MainBlock::kKeyword, false, "SYSKY", "USERKY"},
    {ConfigKind::kNthCall, "Nth Calls", 1, MainBlock::kNthCall, false, "SYSNC", "USERNC"},
    {ConfigKind::kDailyReport, "Daily Report", 2, MidnightBlock::kDaily, true, "DAYREPT.MSG", ""},
    {ConfigKind::kWeeklyReport, "Weekly Report", 2, MidnightBlock::kWeekly, true, "WEEKRPT.MSG",
     ""},
    {ConfigKind::kBirthday, "Birthday", 2, MidnightBlock::kBirthday, false, "SYSBD", "USERBD"},
    {ConfigKind::kRegular, "Regular Post", 2, MidnightBlock::kRegular, false, "SYSRG", "USERRG"},
    {ConfigKind::kMonthly, "Monthly Post", 2, MidnightBlock::kMonthly, false, "SYSMN", "USERMN"},
    {ConfigKind::kYearly, "Yearly Post", 2, MidnightBlock::kYearly, false, "SYSYR", "USERYR"},
    {ConfigKind::kSubsExpiry, "Subs Expiry", 2, MidnightBlock::kSubsExpiry, false, "SYSSE",
     "USERSE"},
}};

// KindInfo uses the enum value as the row index, so row i must hold the kind whose value is i.
constexpr bool TableFollowsEnum() {
  for (size_t i = 0; i < kKinds.size(); ++i) {
    if (static_cast<size_t>(kKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(TableFollowsEnum(), "kKinds must list the kinds in ConfigKind order");

}  // namespace

std::span<const ConfigKindInfo> ConfigKinds() { return kKinds; }

// A value outside 0..13 makes at() throw std::out_of_range.
const ConfigKindInfo& KindInfo(ConfigKind kind) { return kKinds.at(static_cast<size_t>(kind)); }

std::string DefaultTemplateName(std::string_view prefix, int slot) {
  // A six-letter prefix with slot 10 gives 12 characters, the full length of a template field in
  // MessageConfig.
  return std::string(prefix) + std::to_string(slot) + ".MSG";
}

std::string DefaultSysopTemplate(ConfigKind kind, int slot) {
  const ConfigKindInfo& info = KindInfo(kind);
  // Without this branch, slot 1 of the daily report would get "DAYREPT.MSG1.MSG".
  if (info.isReport) return std::string(info.sysopTemplate);
  return DefaultTemplateName(info.sysopTemplate, slot);
}

std::string DefaultUserTemplate(ConfigKind kind, int slot) {
  const ConfigKindInfo& info = KindInfo(kind);
  // A report's prefix is empty, so falling through would give "1.MSG" for slot 1.
  if (info.isReport) return {};
  return DefaultTemplateName(info.userTemplate, slot);
}

}  // namespace kivo
