// The status-line texts of the message forms' fields, by number, and the help topics (lines of
// KIVO.DOC) that F1 opens from them.
#pragma once

#include <string_view>

namespace kivo::editor {

// The status-line text of a field by its number 1..40; empty for any other number.
std::string_view FieldText(int number);

// What a field shows on the status line and which help topic its F1 opens. A text number of 0
// leaves the status line as it is.
struct FieldHelp {
  int text = 0;
  int topic = 0;
};

namespace help_topic {
inline constexpr int kActive = 929;
inline constexpr int kFileAttach = 942;
inline constexpr int kAreaType = 958;
inline constexpr int kMsgType = 965;
inline constexpr int kTemplateName = 981;
inline constexpr int kCoSysop = 1014;
inline constexpr int kMsgArea = 1028;
inline constexpr int kSubject = 1040;
inline constexpr int kPostTo = 1045;
inline constexpr int kNetMailPostTo = 1047;
inline constexpr int kCallCount = 1058;
inline constexpr int kKeyword = 1068;
inline constexpr int kDayOfWeek = 1075;
inline constexpr int kFrequency = 1087;
inline constexpr int kPostDay = 1093;
inline constexpr int kPostMonth = 1100;
inline constexpr int kDaysToExpiry = 1110;
inline constexpr int kDoorStrings = 1124;
inline constexpr int kConditionsActions = 1261;
inline constexpr int kEchoMail = 1264;
inline constexpr int kOriginLine = 1280;
inline constexpr int kNetMail = 1294;
inline constexpr int kSecLevelConditions = 1320;
inline constexpr int kAges = 1333;
inline constexpr int kConditionFlags = 1350;
inline constexpr int kGroupCondition = 1362;
inline constexpr int kActionFlags = 1364;
inline constexpr int kSex = 1371;
inline constexpr int kLanguage = 1374;
inline constexpr int kAlterSecLevel = 1406;
inline constexpr int kChangeValue = 1415;
inline constexpr int kIncreaseValues = 1424;
inline constexpr int kDecreaseValues = 1438;
inline constexpr int kGroupAction = 1476;
inline constexpr int kResetCounters = 1485;
}  // namespace help_topic

}  // namespace kivo::editor
