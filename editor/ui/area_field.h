// The message area of a form: the area type switch and the area field, which together edit
// one message area string (area_string.h). The message forms and the default message form of
// the System module both use them.
//
// Area type switch: shows "Hudson" or "JAM   " in the form's current colour with the cursor on
// it while it waits, and its status text. Space alternates the two; Enter and Tab leave it;
// Esc leaves it and reports it; F1 shows its help topic; F3 and F5 set the form state to 'C'
// or 'E' and leave it as Enter does. However it is left (Esc too), the string becomes
// AreaAfterTypeSwitch of the type shown: a changed type clears the number or path.
//
// Area field, with its status text: with Hudson, a 3-digit line field on ShownAreaText; a
// number above 200 (or an old text that is no number) shows "(Hudson areas must be below
// 200)" at the refusal position in the note colour and the field is entered again, until an
// accepted entry or Esc clears it; 0..200 is stored as "H" and three digits (an empty entry
// is 0). With JAM, a path field of 60 characters in upper case (a host path keeps its case,
// see line_field.h), stored as "J" and the text, cut to 60 characters in all. Esc keeps the
// string as it was and reports it.
//
// Positions are relative to the current window, as WindowStack::WriteAt takes them.
#pragma once

#include <string>
#include <string_view>

#include "editor/ui/area_string.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/form_colours.h"

namespace kivo::editor {

// The status texts of the switch and of the field.
inline constexpr std::string_view kAreaTypeStatus =
    "Set area type - Hudson or JAM (Space to toggle)";
inline constexpr std::string_view kAreaStatus =
    "Message area number (Hudson) OR path + filename (JAM)";

struct AreaFieldSpec {
  int typeColumn = 1;  // the six cells of "Hudson" / "JAM   "
  int typeRow = 1;
  int areaColumn = 1;  // the 60 cells of the area field
  int areaRow = 1;
  int refusalColumn = 1;  // "(Hudson areas must be below 200)"
  int refusalRow = 1;
  // value: the type and the area as shown; current: the type while the switch waits; typing
  // and oldValue: the line field; note: the refusal, cleared in text; hudsonBlank: the cells
  // after a Hudson number.
  FormColours colours{};
  int typeHelpTopic = 0;
  int areaHelpTopic = 0;
};

// Draws the type and the area of `area` as they are shown outside editing.
void DrawArea(EditorContext& context, const AreaFieldSpec& spec, std::string_view area);

struct AreaEditResult {
  bool escaped = false;
};

// Runs the area type switch on `area` (see above); `formState` as in EditLineField.
AreaEditResult EditAreaType(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                            char& formState);
// Runs the area field on `area` (see above); `formState` as in EditLineField.
AreaEditResult EditArea(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                        char& formState);

}  // namespace kivo::editor
