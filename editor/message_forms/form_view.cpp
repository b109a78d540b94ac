/*
 * Draws a message form in a window of its own, in two stages. Open puts up the frame, the title
 * and the fixed labels with empty brackets; DrawValues then fills in the contents of the working
 * message and can be repeated whenever they or the active part change. Both take their positions
 * from the same FormLayout and PartFields, and a part whose row is 0 is skipped. Close removes the
 * window again, so it has to follow an Open.
 */
#include "editor/message_forms/form_view.h"

#include <string>

#include "editor/message_forms/message_part.h"
#include "editor/ui/form_colours.h"

namespace kivo::editor {

namespace {

constexpr char kDoubleLine = '\xCD';
constexpr char kBlock = '\xFE';
constexpr std::string_view kF3Hint = " F3 Conditions/Actions ";
constexpr std::string_view kF5Hint = " F5 Edit Template ";

// The row 9 separator of the full forms, 74 characters from column 1.
std::string Separator() {
  // The widths add up to 74: 29 characters up to the block after the F3 hint, 41 more up to the
  // block after the F5 hint, and 4 to close. The hints therefore start at columns 6 and 52, where
  // Open writes them again in their own colour; a change here has to be repeated there.
  std::string line = "\xCC";
  line += std::string(3, kDoubleLine) + kBlock + std::string(kF3Hint) + kBlock;
  line += std::string(21, kDoubleLine) + kBlock + std::string(kF5Hint) + kBlock;
  line += std::string(3, kDoubleLine) + "\xB9";
  return line;
}

}  // namespace

// Both parts are built even if the form lacks one. Its row is then 0 and its positions are
// meaningless, which is why the drawing methods test the layout's rows before they use sysop_ or
// user_.
FormView::FormView(EditorContext& context, const MessageFormKind& kind, const FormLayout& layout,
                   int slot)
    : context_(context),
      kind_(kind),
      layout_(layout),
      slot_(slot),
      sysop_(PartFieldsAt(MessageSide::kSysop, layout.sysopRow, false)),
      user_(PartFieldsAt(MessageSide::kUser, layout.userRow, kind.userNetmail)) {}

void FormView::Open() {
  WindowStack& w = context_.windows;
  w.Open(layout_.frame, kMessageFormColours.frame, kMessageFormColours.text);
  context_.screen.SetCursorVisible(false);
  w.WriteAt(15, 1, " " + std::string(kind_.title) + " message configuration ",
            kMessageFormColours.title);
  // Only the report layouts set the row of the F5 box, so it doubles as the test for a report.
  const bool report = layout_.f5BoxRow != 0;
  if (!report)
    w.WriteAt(55, 1, " Number " + std::to_string(slot_) + " ", kMessageFormColours.title);
  if (layout_.sysopRow != 0) DrawPartLabels(sysop_, kind_.sysopHeading);
  if (layout_.userRow != 0) DrawPartLabels(user_, UserHeading());
  if (layout_.variant == FormVariant::kFull) {
    w.WriteAt(1, kSeparatorRow, Separator(), kMessageFormColours.frame);
    w.WriteAt(6, kSeparatorRow, kF3Hint, kMessageFormColours.note);
    w.WriteAt(52, kSeparatorRow, kF5Hint, kMessageFormColours.note);
    if (kind_.field != KindField::kNone) {
      w.WriteAt(kind_.fieldLabelColumn, kKindRow, kind_.fieldLabel, kMessageFormColours.text);
    }
    if (kind_.hasPostTo) w.WriteAt(29, kKindRow, "Post to", kMessageFormColours.text);
  }
  if (layout_.variant == FormVariant::kUserOnly) {
    w.WriteAt(5, 11, "Note - All Birthday messages share one common Sysop configuration",
              kMessageFormColours.text);
  }
  if (layout_.variant == FormVariant::kWeeklyReport) {
    w.WriteAt(kind_.fieldLabelColumn, kDayOfWeekRow, kind_.fieldLabel, kMessageFormColours.text);
  }
  if (report) {
    w.WriteAt(51, layout_.f5BoxRow, std::string(1, kBlock), kMessageFormColours.frame);
    w.WriteAt(52, layout_.f5BoxRow, kF5Hint, kMessageFormColours.note);
    w.WriteAt(52 + static_cast<int>(kF5Hint.size()), layout_.f5BoxRow, std::string(1, kBlock),
              kMessageFormColours.frame);
  }
}

std::string_view FormView::UserHeading() const {
  return layout_.variant == FormVariant::kUserOnly ? "User Message" : kind_.userHeading;
}

void FormView::Close() { context_.windows.Pop(); }

// The gaps between the brackets must match the columns of PartFieldsAt. The two labels of the
// extra switch start at 48 and 53 so that the gap falls on column 67 in both, where the shared
// switch position lies.
void FormView::DrawPartLabels(const PartFields& part, std::string_view heading) {
  WindowStack& w = context_.windows;
  const int row = part.active.row;
  w.WriteAt(3, part.headingRow, heading, kMessageFormColours.headingInactive);
  w.WriteAt(6, row, " Active     [ ]      ", kMessageFormColours.text);
  w.WriteAt(6, row + 1, " Area Type  [      ] ", kMessageFormColours.text);
  w.WriteAt(6, row + 2, " Msg Type   [     ]  ", kMessageFormColours.text);
  w.WriteAt(37, row, "Template Filename", kMessageFormColours.text);
  if (part.side == MessageSide::kSysop) {
    w.WriteAt(48, row + 2, " Co-Sysop Feature [ ] ", kMessageFormColours.text);
  } else {
    w.WriteAt(53, row + 2, " File Attach [ ] ", kMessageFormColours.text);
  }
  w.WriteAt(3, row + 4, "Msg Area", kMessageFormColours.text);
}

void FormView::DrawPart(const PartFields& fields, const MessageConfig& record, bool active,
                        std::string_view heading) {
  const MessagePart part(record, fields.side);
  context_.windows.WriteAt(
      3, fields.headingRow, heading,
      active ? kMessageFormColours.headingActive : kMessageFormColours.headingInactive);
  DrawSwitch(context_, fields.active, part.active());
  DrawArea(context_, fields.area, part.area());
  // This has to be the same choice list that the constructor gave the part, since the index is
  // found here but the label comes from the field. With lists that differ, 'E' would give index 1
  // and show as Net on a netmail form.
  const MsgTypeChoices types = MsgTypes(fields.side == MessageSide::kUser && kind_.userNetmail);
  DrawChoice(context_, fields.msgType, MsgTypeIndex(types, part.msgType()));
  DrawText(context_, fields.templateName, part.templateName());
  DrawSwitch(context_, fields.extra,
             fields.side == MessageSide::kSysop ? record.coSysopFeature() : record.fileAttach());
}

void FormView::DrawKindField(const WorkingMessage& work, const MainBlock& main) {
  const MessageConfig& record = work.view();
  // The values come from three places: keyword, numbers and Post to from the record, the day of
  // the week from the working message, and the door switch from the main block, because all
  // carrier-drop messages share it.
  switch (kind_.field) {
    case KindField::kNone:
      break;
    case KindField::kDoorFeature:
      DrawSwitch(context_, DoorFeatureField(kind_), main.doorFeature());
      break;
    case KindField::kKeyword:
      DrawText(context_, KeywordField(kind_), record.keyword());
      break;
    case KindField::kNumbers:
      // Entries from numberCount on have a null getter and must not be called.
      for (int i = 0; i < kind_.numberCount; ++i) {
        const KindNumber& number = kind_.numbers[static_cast<size_t>(i)];
        DrawNumber(context_, KindNumberField(number), (record.*number.get)());
      }
      break;
    case KindField::kDayOfWeek:
      DrawDayOfWeek(context_, kDayOfWeekRow, work.dayOfWeek, 0);
      break;
  }
  if (kind_.hasPostTo && layout_.variant == FormVariant::kFull) {
    DrawText(context_, PostToField(), record.postTo());
  }
}

void FormView::DrawValues(const WorkingMessage& work, const MainBlock& main, bool sysopPartActive) {
  const MessageConfig& record = work.view();
  if (layout_.sysopRow != 0) DrawPart(sysop_, record, sysopPartActive, kind_.sysopHeading);
  if (layout_.userRow != 0) {
    // With both parts on the form, exactly one heading is shown as active. A form with the user
    // part alone shows it as active whatever the caller passes.
    DrawPart(user_, record, !sysopPartActive || layout_.sysopRow == 0, UserHeading());
  }
  if (layout_.variant == FormVariant::kFull || layout_.variant == FormVariant::kWeeklyReport) {
    DrawKindField(work, main);
  }
  if (layout_.subjectRow != 0) {
    // Both labels are seven characters long, so switching File Attach overwrites the old one
    // completely. The text itself is record.subject() in both cases; just its label and the way it
    // is edited change.
    context_.windows.WriteAt(3, layout_.subjectRow, record.fileAttach() ? "  File " : "Subject",
                             kMessageFormColours.text);
    DrawText(context_, SubjectField(layout_.subjectRow, record.fileAttach()), record.subject());
  }
}

}  // namespace kivo::editor
