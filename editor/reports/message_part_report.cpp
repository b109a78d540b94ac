/*
 * Writes the text lines for the sysop part and the user part of a message. Sysop parts come from
 * two record types, so the SysopPartOf overloads first bring them into one SysopPartFields, which
 * WriteSysopDetails prints without knowing the source. User parts exist only in message slots and
 * are read directly from the slot, followed by their conditions and actions. Both paths share
 * WriteAreaTemplateType for their first three lines.
 */
#include "editor/reports/message_part_report.h"

#include <string_view>

#include "editor/reports/report_values.h"

namespace kivo::editor {

namespace {

namespace label {
// The labels down to kSubject are 24 characters wide, and those from kSecurity on are 19. A new
// label must be padded to the width of its group, or its value will not line up with the others.
constexpr std::string_view kArea = "Message Area          : ";
constexpr std::string_view kTemplate = "Template name         : ";
constexpr std::string_view kType = "Message Type          : ";
constexpr std::string_view kOriginAddress = "Origin Address is     : ";
constexpr std::string_view kNetmailOrigin = "ORIGIN Address is     : ";
constexpr std::string_view kOriginLine = "The Origin line is    : ";
constexpr std::string_view kDestination = "DESTINATION address is: ";
constexpr std::string_view kAddressedTo = "Message addressed to  : ";
constexpr std::string_view kFileAttach = "File Attach is        : ";
constexpr std::string_view kSubject = "Message Subject/File  : ";
constexpr std::string_view kSecurity = "Security levels  : ";
constexpr std::string_view kAge = "Age              : ";
constexpr std::string_view kCondFlags = "Flags            : ";
constexpr std::string_view kActionFlags = "Change Flags to  : ";
// A label without a name, as wide as the flag labels, for the lines of sets B to D below the line
// of set A.
constexpr std::string_view kMoreFlags = "                 : ";
constexpr std::string_view kGroup = "Group            : ";
constexpr std::string_view kSex = "Sex              : ";
constexpr std::string_view kLanguage = "Language         : ";
}  // namespace label

// What an area that is not set shows: the message then goes to the default area of its side.
constexpr std::string_view kAreaNotSet = "NOT SET (default area)";
// The addressee the editor shows and fills in for an empty "Post to".
constexpr std::string_view kDefaultAddressee = "All";

// The views may point to temporary strings of the caller; these live until the call ends, and
// nothing here keeps a view longer.
void WriteAreaTemplateType(ReportText& text, std::string_view area, std::string_view templateName,
                           std::string_view type) {
  text.Field(label::kArea, AreaText(area, kAreaNotSet));
  text.Field(label::kTemplate, templateName);
  text.Field(label::kType, type);
}

// The four flag sets A..D of a condition or an action, one line each.
template <class FlagOf>
void WriteFlagSets(ReportText& text, std::string_view firstLabel, FlagOf flagOf) {
  // Each set gives one line: its letter, then its flags 1 to 8 in brackets. The caller's function
  // supplies the flag, so conditions and actions share this loop.
  for (char set = 'A'; set <= 'D'; ++set) {
    std::string flags;
    for (int flag = 1; flag <= 8; ++flag) flags += flagOf(set, flag);
    text.Field(set == 'A' ? firstLabel : label::kMoreFlags,
               std::string(1, set) + " [" + flags + "]");
  }
}

// Limits of 10 and 100 give "MIN - 10     MAX - 100".
std::string MinMax(int min, int max) {
  return "MIN - " + std::to_string(min) + "     MAX - " + std::to_string(max);
}

void WriteConditions(ReportText& text, const ConstMessageConfig& slot) {
  text.HeaderBox("CONDITIONS");
  text.Field(label::kSecurity, MinMax(slot.minSecLevel(), slot.maxSecLevel()));
  text.Field(label::kAge, MinMax(slot.minAge(), slot.maxAge()));
  WriteFlagSets(text, label::kCondFlags,
                [&](char set, int flag) { return slot.condFlags(set, flag); });
  text.Field(label::kGroup, NumberOrAll(slot.groupCond()));
  text.Field(label::kSex, SexText(slot.sexCond()));
  text.Field(label::kLanguage, NumberOrAll(slot.languageCond()));
}

// The limit is a ceiling for 'R' and a floor for 'L', and is not shown for 'C'. With action 'R',
// value 10 and limit 50 the line reads "Raise security level by 10 to a maximum of 50". Any other
// action letter reads as no change.
std::string SecurityLevelAction(const ConstMessageConfig& slot) {
  const std::string value = std::to_string(slot.secLevelValue());
  const std::string limit = std::to_string(slot.secLevelLimit());
  switch (slot.secLevelAction()) {
    case 'C':
      return "Change security level to " + value;
    case 'R':
      return "Raise security level by " + value + " to a maximum of " + limit;
    case 'L':
      return "Lower security level by " + value + " to a minimum of " + limit;
    default:
      return "No changes to security level";
  }
}

void WriteActions(ReportText& text, const ConstMessageConfig& slot) {
  text.HeaderBox("ACTIONS");
  text.Line(SecurityLevelAction(slot));
  WriteFlagSets(text, label::kActionFlags,
                [&](char set, int flag) { return slot.actionFlags(set, flag); });
  // The value that stands for "all" in a condition means "leave the group alone" in an action.
  text.Line(slot.groupAction() == kAllOrNoChange
                ? std::string("No Changes to the user's group")
                : "Change users group to " + std::to_string(slot.groupAction()));
}

}  // namespace

// The values must follow the member order of SysopPartFields. Area, template name and origin are
// all strings, so swapping two of them would still compile and print under the wrong labels.
SysopPartFields SysopPartOf(const ConstMessageConfig& slot) {
  return {slot.sysopArea(),
          slot.sysopTemplate(),
          slot.sysopMsgType(),
          slot.sysopOrigin(),
          slot.originAddress(MessageSide::kSysop),
          slot.coSysopFeature(),
          {slot.coSysops(1), slot.coSysops(2), slot.coSysops(3)}};
}

// A report stores its address as four separate numbers, which are put together here as zone, net,
// node and point.
SysopPartFields SysopPartOf(const ConstReportConfig& report) {
  return {report.area(),
          report.templateName(),
          report.msgType(),
          report.origin(),
          FidoAddress{report.zone(), report.net(), report.node(), report.point()},
          report.coSysopFeature(),
          {report.coSysops(1), report.coSysops(2), report.coSysops(3)}};
}

void WriteSysopDetails(ReportText& text, const SysopPartFields& part) {
  // False because a sysop part has no addressee, the same meaning as `addressed` for user parts.
  WriteAreaTemplateType(text, part.area, part.templateName, MessageTypeText(part.msgType, false));
  if (part.msgType == 'E') {
    text.Field(label::kOriginAddress, AddressText(part.originAddress));
    text.Field(label::kOriginLine, part.origin);
  }
  // Counts the names printed, not the places they are stored in: if only the second and third
  // names are filled, they are listed as 1 and 2. It stays 0 when copies are off or all names are
  // empty, and both cases end in the same "No Co-Sysop's Configured" line.
  int listed = 0;
  if (part.coSysopFeature) {
    for (const std::string& name : part.coSysops) {
      if (name.empty()) continue;
      text.NumberedLine("Co-Sysop Number", ++listed, name);
    }
  }
  if (listed == 0) text.Line("No Co-Sysop's Configured");
}

void WriteUserDetails(ReportText& text, const ConstMessageConfig& slot, bool addressed) {
  const char type = slot.userMsgType();
  WriteAreaTemplateType(text, slot.userArea(), slot.userTemplate(),
                        MessageTypeText(type, addressed));
  // Echomail shows its origin for every kind, but netmail lines appear only for addressed kinds;
  // type 'N' in any other kind prints no address lines.
  if (type == 'E') {
    text.Field(label::kOriginAddress, AddressText(slot.originAddress(MessageSide::kUser)));
    text.Field(label::kOriginLine, slot.userOrigin());
  } else if (type == 'N' && addressed) {
    text.Field(label::kNetmailOrigin, AddressText(slot.originAddress(MessageSide::kUser)));
    text.Field(label::kOriginLine, slot.userOrigin());
    text.Field(label::kDestination, AddressText(slot.destAddress()));
  }
  if (addressed) {
    // Held in a local variable because the choice below yields a view, which must not outlive the
    // string it points into.
    const std::string postTo = slot.postTo();
    text.Field(label::kAddressedTo, postTo.empty() ? kDefaultAddressee : postTo);
  }
  text.Field(label::kFileAttach, ActiveText(slot.fileAttach()));
  text.Field(label::kSubject, slot.subject());
  WriteConditions(text, slot);
  WriteActions(text, slot);
}

}  // namespace kivo::editor
