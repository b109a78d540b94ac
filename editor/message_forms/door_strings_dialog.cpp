/*
 * Shows ten strings of the main block in a window and lets them be edited in a ring until Esc.
 * Each string is copied out, edited and stored only if it changed. Esc stays in the local flow, so
 * the calling form sees just the state that is copied back at the end.
 */
#include "editor/message_forms/door_strings_dialog.h"

#include <string>

#include "editor/message_forms/dialog_window.h"
#include "editor/message_forms/field_editors.h"

namespace kivo::editor {

namespace {

// String 1 lands on row 8 and string 10 on row 17, directly above the notes on row 18.
TextField DoorField(int n) {
  return {7, 7 + n, 60, CharClass::kText, false, {27, help_topic::kDoorStrings}};
}

}  // namespace

void RunDoorStringsDialog(EditorContext& context, MainBlock& main, FieldFlow& formFlow) {
  DialogWindow window(context, {3, 3, 77, 22}, " Doors strings ", kMessageFormColours.note);
  window.Write(5, 2, "Here you may enter  a list of up to  10 'DOS shell : ' strings or");
  window.Write(5, 3, "'Exit at errorlevel'  strings for doors that  DO NOT allow a user");
  window.Write(5, 4, "to logoff from within them.    This will allow  KIVO to correctly");
  window.Write(5, 5, "send a carrier drop  mesage even  if  the user was in an external");
  window.Write(5, 6, "program instead of reporting 'Unable to determine' as normal.");
  window.Write(5, 18, "You DO NOT need to enter a full string, partial is fine if UNIQUE!");
  window.Write(5, 19, "But CASE IS IMPORTANT - It MUST be EXACTLY as in your RA Logfile.");
  for (int n = 1; n <= 10; ++n) DrawText(context, DoorField(n), main.doorStrings(n));

  FieldFlow flow{formFlow.state, false};
  // The step runs before the test: 9 gives 10, and 10 gives 10 % 10 + 1 = 1.
  for (int n = 1; !flow.escaped; n = n % 10 + 1) {
    std::string text = main.doorStrings(n);
    EditText(context, DoorField(n), text, flow);
    if (text != main.doorStrings(n)) main.setDoorStrings(n, text);
  }
  formFlow.state = flow.state;
}

}  // namespace kivo::editor
