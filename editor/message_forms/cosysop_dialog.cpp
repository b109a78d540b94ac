/*
 * Edits three names, and optionally a sender choice, directly in the caller's record, inside a
 * window that closes when the function returns. A step counter picks the field, and each changed
 * value is stored as soon as its field is left. The fields report through a local flow, so Esc
 * ends this dialog alone, while the form state is copied in at the start and back out at the end.
 */
#include "editor/message_forms/cosysop_dialog.h"

#include <array>
#include <string>

#include "editor/message_forms/dialog_window.h"
#include "editor/message_forms/field_editors.h"

namespace kivo::editor {

namespace {

constexpr std::array<std::string_view, 3> kNameLabels{" Co-Sysop No.1 ", " Co-Sysop No.2 ",
                                                      " Co-Sysop No 3 "};
constexpr std::array<std::string_view, 4> kFromLabels{"     Sysop     ", " Co-Sysop No.1 ",
                                                      " Co-Sysop No.2 ", " Co-Sysop No.3 "};

TextField NameField(int n) {
  return {19, 4 + n, 35, CharClass::kText, false, {37, help_topic::kCoSysop}};
}

const ChoiceField kFromField{37, 9, kFromLabels, {39, help_topic::kCoSysop}};

// A "from" choice naming an empty co-sysop falls back to the sysop.
void FallBackFromEmptyName(MessageConfig& record) {
  // Names are numbered from 1, so the range test must come before the lookup; 0 already means the
  // sysop.
  const int from = record.postFrom();
  if (from >= 1 && from <= 3 && record.coSysops(from).empty()) record.setPostFrom(0);
}

}  // namespace

bool NoCoSysopNames(const ConstMessageConfig& record) {
  return record.coSysops(1).empty() && record.coSysops(2).empty() && record.coSysops(3).empty();
}

void RunCoSysopDialog(EditorContext& context, MessageConfig& record, bool withFrom,
                      FieldFlow& formFlow) {
  const WindowRect corners = withFrom ? WindowRect{11, 7, 66, 17} : WindowRect{11, 8, 66, 15};
  DialogWindow window(context, corners, " Co-Sysop Feature ");
  window.Write(3, 2, "Here  you may enter a list of up  to  3 Co-Sysop's");
  window.Write(3, 3, "names for  which KIVO  will post an  EXTRA copy of");
  window.Write(3, 4, "the sysop's message headed with their name.");
  for (int n = 1; n <= 3; ++n) {
    window.Write(3, 4 + n, kNameLabels[static_cast<size_t>(n - 1)]);
    DrawText(context, NameField(n), record.coSysops(n));
  }
  if (withFrom) {
    window.Write(5, 9, " Send messages to USERS from : ");
    DrawChoice(context, kFromField, record.postFrom());
  }

  FieldFlow flow{formFlow.state, false};
  int step = 1;  // names 1..3, then 4 the "from" choice
  while (!flow.escaped) {
    if (step <= 3) {
      std::string name = record.coSysops(step);
      EditText(context, NameField(step), name, flow);
      if (name != record.coSysops(step)) record.setCoSysops(step, name);
      // The choice is reached only if some name is filled: after name 3, step becomes 4 or wraps
      // to 1.
      step = step == 3 && (!withFrom || NoCoSysopNames(record)) ? 1 : step + 1;
      continue;
    }
    int from = record.postFrom();
    EditChoice(context, kFromField, from, flow);
    if (from != record.postFrom()) record.setPostFrom(static_cast<uint8_t>(from));
    FallBackFromEmptyName(record);
    DrawChoice(context, kFromField, record.postFrom());
    step = 1;
  }
  // Names can change after the choice was last left: with 2 chosen, emptying name 2 and pressing
  // Esc in name 3 never passes step 4 again.
  if (withFrom) FallBackFromEmptyName(record);
  formFlow.state = flow.state;
}

}  // namespace kivo::editor
