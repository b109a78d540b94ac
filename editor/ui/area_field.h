// The message area of a form: the area type switch and the area field, which together edit
// one message area string: "H" and a Hudson board number of three digits ("H042"), or "J" and
// the path of a JAM base; "H000" and the empty string mean "not set". Any string that does not
// begin with "J" counts as Hudson.
//
// Area type switch: shows "Hudson" or "JAM   ", highlighted with the cursor on it while it
// waits. Space alternates the two; Enter and Tab leave it; Esc leaves it and reports it; F1
// shows its help topic; F3 and F5 set the form state to 'C' or 'E' and leave it as Enter does.
// However it is left (Esc too), a type that was changed resets the string to "H" or "J" alone
// (the number or path is cleared); an unchanged type only sets the string's first letter.
//
// Area field: with Hudson, a 3-digit field showing the number with leading zeros; a number
// above 200 shows "(Hudson areas must be below 200)" at the refusal position and the field is
// entered again; 0..200 is stored as "H" and three digits (an empty entry is 0). With JAM, a path
// field of 60 characters in upper case (a host path keeps its case, see line_field.h), stored
// as "J" and the text, cut to 60 characters in all. Esc restores the string and reports it.
//
// All positions are screen positions, as in LineFieldSpec.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

enum class AreaType { kHudson, kJam };

AreaType AreaTypeOf(std::string_view area);
// "Hudson" or "JAM   ", as the switch shows it.
std::string_view AreaTypeName(AreaType type);
// What the area field shows for `area`: the Hudson number with three digits ("000" for an
// empty number), or the JAM path.
std::string ShownAreaText(std::string_view area);

struct AreaFieldSpec {
  int typeColumn = 1;  // the six cells of "Hudson" / "JAM   "
  int typeRow = 1;
  int areaColumn = 1;  // the 60 cells of the area field
  int areaRow = 1;
  int refusalColumn = 1;  // "(Hudson areas must be below 200)"
  int refusalRow = 1;
  uint8_t valueAttribute = 0x07;       // the type and the area as shown
  uint8_t switchAttribute = 0x70;      // the type while the switch waits
  uint8_t blankAttribute = 0x07;       // the cells after a Hudson number
  uint8_t fieldAttribute = 0x07;       // the line field (see LineFieldSpec)
  uint8_t initialAttribute = 0x07;     // the line field's old value
  uint8_t refusalAttribute = 0x04;     // the refusal text
  uint8_t backgroundAttribute = 0x07;  // what the refusal text is cleared with
  int typeHelpTopic = 0;
  int areaHelpTopic = 0;
};

// Draws the type and the area of `area` as they are shown outside editing.
void DrawArea(TextScreen& screen, const AreaFieldSpec& spec, std::string_view area);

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
