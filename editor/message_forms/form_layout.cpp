/*
 * Works out where the fields of a message form stand and how they are edited, as plain values,
 * without drawing anything. LayoutFor picks the variant, the frame and the main rows; PartFieldsAt
 * derives the fields of a sysop or user part from its Active row, and the other functions place
 * single fields. A row of 0 means that the form lacks that part, so callers must test it before
 * using the fields.
 */
#include "editor/message_forms/form_layout.h"

namespace kivo::editor {

namespace {

// The labels are padded to the same five characters, so one covers another completely, and the
// letters follow the order of the labels because one index serves both.
constexpr std::array<std::string_view, 2> kLocalEcho{"Local", "Echo "};
constexpr std::array<char, 2> kLocalEchoLetters{'L', 'E'};
constexpr std::array<std::string_view, 3> kLocalNetEcho{"Local", " Net ", "Echo "};
constexpr std::array<char, 3> kLocalNetEchoLetters{'L', 'N', 'E'};

constexpr int kValueColumn = 19;
constexpr int kAreaColumn = 13;

}  // namespace

FormLayout LayoutFor(const MessageFormKind& kind, int slot) {
  FormLayout layout;
  if (kind.kind == ConfigKind::kDailyReport || kind.kind == ConfigKind::kWeeklyReport) {
    const bool weekly = kind.kind == ConfigKind::kWeeklyReport;
    layout.variant = weekly ? FormVariant::kWeeklyReport : FormVariant::kDailyReport;
    // The F5 box stands on the bottom row of the frame, so both numbers change together: screen
    // rows 3 to 13 make 11 rows for the weekly report, 3 to 11 make 9 for the daily one.
    layout.frame = FrameLeftOfShadow({3, 3, 77, weekly ? 13 : 11});
    layout.sysopRow = 3;
    layout.f5BoxRow = weekly ? 11 : 9;
    return layout;
  }
  if (kind.kind == ConfigKind::kBirthday && slot >= 2) {
    layout.variant = FormVariant::kUserOnly;
    layout.frame = FrameLeftOfShadow({3, 4, 77, 16});
    layout.userRow = 3;
    layout.subjectRow = 9;
    return layout;
  }
  layout.variant = FormVariant::kFull;
  layout.frame =
      FrameLeftOfShadow(kind.largeForm ? WindowRect{3, 2, 77, 22} : WindowRect{3, 3, 77, 21});
  layout.sysopRow = 3;
  layout.userRow = 11;
  // On the small form the subject takes row 17, which is also kKindRow, so a kind with a field or
  // a Post to name on that row has to set largeForm.
  layout.subjectRow = kind.largeForm ? 19 : 17;
  return layout;
}

MsgTypeChoices MsgTypes(bool netmail) {
  if (netmail) return {kLocalNetEcho, kLocalNetEchoLetters};
  return {kLocalEcho, kLocalEchoLetters};
}

int MsgTypeIndex(const MsgTypeChoices& choices, char letter) {
  // The index depends on the choices given: 'E' is 1 in Local/Echo but 2 in Local/Net/Echo.
  for (size_t i = 0; i < choices.letters.size(); ++i) {
    if (choices.letters[i] == letter) return static_cast<int>(i);
  }
  return 0;
}

PartFields PartFieldsAt(MessageSide side, int row, bool netmail) {
  namespace topic = help_topic;
  const bool sysop = side == MessageSide::kSysop;
  // For the user part of a full form, with Active on row 11, the heading is on 10, the area type
  // on 12, the message type and the extra switch on 13, the area on 15 and its refusal on 16, just
  // above row 17.
  return {
      side,
      row - 1,
      {kValueColumn, row, {1, topic::kActive}},
      {.typeColumn = kValueColumn,
       .typeRow = row + 1,
       .areaColumn = kAreaColumn,
       .areaRow = row + 4,
       .refusalColumn = 5,
       .refusalRow = row + 5,
       .colours = kMessageFormColours,
       .typeHelpTopic = topic::kAreaType,
       .areaHelpTopic = topic::kMsgArea},
      {kValueColumn, row + 2, MsgTypes(netmail).labels, {netmail ? 35 : 12, topic::kMsgType}},
      {57, row, 13, CharClass::kFileName, true, {2, topic::kTemplateName}},
      {67, row + 2, sysop ? FieldHelp{36, topic::kCoSysop} : FieldHelp{38, topic::kFileAttach}}};
}

TextField SubjectField(int row, bool fileAttach) {
  if (fileAttach) {
    return {12, row, 60, CharClass::kPath, true, {40, help_topic::kFileAttach}};
  }
  return {12, row, 60, CharClass::kText, false, {29, help_topic::kSubject}};
}

TextField PostToField() {
  return {38, kKindRow, 35, CharClass::kText, false, {19, help_topic::kPostTo}};
}

TextField KeywordField(const MessageFormKind& kind) {
  return {13, kKindRow, 60, CharClass::kText, false, kind.fieldHelp};
}

SwitchField DoorFeatureField(const MessageFormKind& kind) { return {30, kKindRow, kind.fieldHelp}; }

NumberField KindNumberField(const KindNumber& number) {
  NumberField field;
  field.column = number.column;
  field.row = kKindRow;
  field.width = number.width;
  field.max = number.max;
  field.style = NumberStyle::kZeros;
  field.help = number.help;
  field.refusal = number.refusal;
  field.refusalColumn = number.refusalColumn;
  field.refusalRow = kKindRow + 1;
  return field;
}

}  // namespace kivo::editor
