// How the configuration reports show the values of KIVO.CFG's fields: switches, message
// areas, addresses, message types, days of the month, months and days of the week.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/fido_address.h"

namespace kivo::editor {

// "ACTIVE" or "INACTIVE".
std::string_view ActiveText(bool active);

// A message area string as "HUDSON 001" or "JAM C:\JAM\BASE": the base type, a blank and the
// text without its first character. An area that is not set (empty or "H000") shows
// `unsetText` instead.
std::string AreaText(std::string_view area, std::string_view unsetText);

// zone ":" net "/" node "." point, the point always shown ("2:280/1.0").
std::string AddressText(const FidoAddress& address);

// "EchoMail" for 'E', "NetMail" for 'N' where the kind knows netmail, otherwise "Local" (as
// the engine posts it).
std::string_view MessageTypeText(char type, bool netmailKnown);

// A language or group condition: the number, or "ALL" for 256.
std::string NumberOrAll(uint16_t value);

// "Male", "Female", or "Both" for any other character.
std::string_view SexText(char sex);

// The ordinal suffix of a day: "st" for 1, 21 and 31, "nd" for 2 and 22, "rd" for 3 and 23,
// "th" for any other number.
std::string_view OrdinalSuffix(int day);
// The day with its suffix: "22nd".
std::string OrdinalDay(int day);

// Whether a stored day of the month (1..31) or month (1..12) is set to a date that can occur;
// 0 means not set, and other numbers are never reached by the schedules either.
bool IsDayOfMonth(int day);
bool IsMonth(int month);

// "January", "Febuary", ... "December" for 1..12 (the names as the reports print them).
std::string_view MonthName(int month);

// The weekly report's day: "Monday", "TuesDay", ... "Sunday" for 1..7, else "Not Set".
std::string_view DayOfWeekName(int day);

}  // namespace kivo::editor
