/*
 * Turns stored configuration values into the words and numbers that the reports print, without
 * keeping any state. The functions that pick a word fall back to a default for a value they do not
 * know, such as "Local", "Both" or "Not Set". Those that answer a string_view of their own words
 * point at literals, so the result stays valid after the call.
 */
#include "editor/reports/report_values.h"

#include <array>

#include "common/message_config.h"
#include "editor/ui/area_string.h"

namespace kivo::editor {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "Febuary", "March",     "April",   "May",      "June",
    "July",    "August",  "September", "October", "November", "December"};

// Entry 0 is the text for an unset day, so days 1 to 7 index the table directly; the month table
// has no such entry and needs month - 1.
constexpr std::array<std::string_view, 8> kDayNames{"Not Set",  "Monday", "TuesDay",  "Wednesday",
                                                    "ThursDay", "Friday", "Saturday", "Sunday"};

}  // namespace

std::string_view ActiveText(bool active) { return active ? "ACTIVE" : "INACTIVE"; }

std::string AreaText(std::string_view area, std::string_view unsetText) {
  // This test must come first: substr(1) below throws on an empty string.
  if (AreaNotSet(area)) return std::string(unsetText);
  const bool jam = AreaTypeOf(area) == AreaType::kJam;
  return std::string(jam ? "JAM " : "HUDSON ") + std::string(area.substr(1));
}

std::string AddressText(const FidoAddress& address) {
  return std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
         std::to_string(address.node) + "." + std::to_string(address.point);
}

std::string_view MessageTypeText(char type, bool netmailKnown) {
  if (type == 'E') return "EchoMail";
  if (type == 'N' && netmailKnown) return "NetMail";
  return "Local";
}

std::string NumberOrAll(uint16_t value) {
  return value == kAllOrNoChange ? "ALL" : std::to_string(value);
}

std::string_view SexText(char sex) {
  if (sex == 'M') return "Male";
  if (sex == 'F') return "Female";
  return "Both";
}

std::string_view OrdinalSuffix(int day) {
  // The days are listed one by one because 11, 12 and 13 take "th" in spite of their last digit.
  switch (day) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

std::string OrdinalDay(int day) { return std::to_string(day) + std::string(OrdinalSuffix(day)); }

bool IsDayOfMonth(int day) { return day >= 1 && day <= 31; }

bool IsMonth(int month) { return month >= 1 && month <= 12; }

std::string_view MonthName(int month) {
  // The range check guards the index: 0 or 13 gives an empty view instead of a read outside the
  // table.
  return IsMonth(month) ? kMonthNames[static_cast<size_t>(month - 1)] : std::string_view{};
}

std::string_view DayOfWeekName(int day) {
  return day >= 1 && day <= 7 ? kDayNames[static_cast<size_t>(day)] : kDayNames[0];
}

}  // namespace kivo::editor
