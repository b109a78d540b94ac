// Where the fields of the message forms stand, and how each one is edited
// (position, width, character class, status text and help topic). The drawing of a form and
// the running of its steps both take their fields from here.
//
// The forms are known by their corners, whose right column is the shadow's (FrameLeftOfShadow,
// as for every window of the editor): the frame ends one column before it, so that the
// 74-character separator of row 9 spans the frame from edge to edge; the bottom row is the
// frame's (the report forms' "F5 Edit Template" box stands on it). Positions are relative to
// the frame's top-left corner (1,1).
#pragma once

#include <array>
#include <string_view>

#include "common/message_config.h"
#include "editor/message_forms/field_editors.h"
#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/form_steps.h"
#include "editor/ui/area_field.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

struct FormLayout {
  FormVariant variant = FormVariant::kFull;
  WindowRect frame;    // the frame itself
  int sysopRow = 0;    // the Active row of the sysop part; 0 when the form has none
  int userRow = 0;     // the Active row of the user part; 0 when the form has none
  int subjectRow = 0;  // 0 when the form has no subject
  int f5BoxRow = 0;    // reports: the row of the "F5 Edit Template" box
};

// The layout of the form of slot `slot` of a kind (any slot number for a report).
FormLayout LayoutFor(const MessageFormKind& kind, int slot);

inline constexpr int kKindRow = 17;
inline constexpr int kSeparatorRow = 9;
inline constexpr int kDayOfWeekRow = 9;

// A message type as the switch shows it and the letter it is stored as.
struct MsgTypeChoices {
  std::span<const std::string_view> labels;
  std::span<const char> letters;
};
// Local/Echo, or Local/Net/Echo for a netmail-capable user part.
MsgTypeChoices MsgTypes(bool netmail);
// The index of a stored type among the choices; Local for an unknown letter.
int MsgTypeIndex(const MsgTypeChoices& choices, char letter);

// The fields of one part (sysop or user) whose Active switch is on row `row`.
struct PartFields {
  MessageSide side;
  int headingRow;
  SwitchField active;
  AreaFieldSpec area;  // the area type on the row below Active, the area 3 rows further down
  ChoiceField msgType;
  TextField templateName;  // 13 characters typed, stored cut to 12
  SwitchField extra;       // Co-Sysop Feature (sysop part) or File Attach (user part)
};
PartFields PartFieldsAt(MessageSide side, int row, bool netmail);

// The subject (or file to attach) field on the subject row.
TextField SubjectField(int row, bool fileAttach);
// The Post to name at (38,17).
TextField PostToField();
// The keyword at (13,17).
TextField KeywordField(const MessageFormKind& kind);
// The door feature switch at (30,17).
SwitchField DoorFeatureField(const MessageFormKind& kind);
// A kind-specific number on row 17, refused on row 18.
NumberField KindNumberField(const KindNumber& number);

}  // namespace kivo::editor
