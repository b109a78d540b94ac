// The field editors every message form and dialog is built from: choices (switches, area type,
// message types, sex, ...), text fields, checked number fields, flag grids and the day of the
// week. Positions are relative to the current window ((1,1) is its top-left frame corner).
//
// Each editor shows its status-line text, runs until the field is left and reports how through
// a FieldFlow: Enter and Tab go on, Esc sets `escaped`, F3 and F5 set the state 'C' or 'E' and
// go on (where the field takes them), F1 shows the field's help topic and goes on editing.
// Every text and number is typed into the line input field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/message_forms/field_flow.h"
#include "editor/message_forms/field_texts.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/line_field.h"

namespace kivo::editor {

// A choice among a few labels of equal width shown at one position. Space steps to the next
// label (after the last: the first); the label is shown highlighted while the field has the
// cursor. With `formKeys` off, F3 and F5 are ignored.
struct ChoiceField {
  int column = 1;
  int row = 1;
  std::span<const std::string_view> labels;
  FieldHelp help;
  bool formKeys = true;
};
void EditChoice(EditorContext& context, const ChoiceField& field, int& index, FieldFlow& flow);
// Draws a choice's label as it stands when the field does not have the cursor.
void DrawChoice(EditorContext& context, const ChoiceField& field, int index);

// A switch: the mark "X" for on and a blank for off at one cell.
struct SwitchField {
  int column = 1;
  int row = 1;
  FieldHelp help;
  bool formKeys = true;
};
void EditSwitch(EditorContext& context, const SwitchField& field, bool& on, FieldFlow& flow);
void DrawSwitch(EditorContext& context, const SwitchField& field, bool on);

// A text typed into the line input field. Esc puts the text back as it was on entry.
struct TextField {
  int column = 1;
  int row = 1;
  int width = 1;
  CharClass charClass = CharClass::kText;
  bool upperCase = false;
  FieldHelp help;
};
void EditText(EditorContext& context, const TextField& field, std::string& text, FieldFlow& flow);
void DrawText(EditorContext& context, const TextField& field, std::string_view text);

// How a number is shown: as it is, with leading zeros to the field width, or right-aligned
// with leading blanks.
enum class NumberStyle { kPlain, kZeros, kRightAligned };
std::string FormatNumber(long value, int width, NumberStyle style);

// A number of up to `width` digits, accepted when at most `max` (an empty entry is 0). A larger
// one is refused: `refusal` is shown in red at (refusalColumn, refusalRow) and stays until an
// accepted entry clears it, or, with `refuseInField`, it blinks in the field until a key is
// pressed; then the field is entered again. An entry left unchanged keeps the value it showed,
// whatever it is.
struct NumberField {
  int column = 1;
  int row = 1;
  int width = 1;
  long max = 0;
  NumberStyle style = NumberStyle::kPlain;
  FieldHelp help;
  std::string_view refusal;
  int refusalColumn = 1;
  int refusalRow = 1;
  bool refuseInField = false;
};
// Answers the accepted value, or nullopt when the field was left with Esc (nothing to store).
std::optional<long> EditNumber(EditorContext& context, const NumberField& field, long value,
                               FieldFlow& flow);
void DrawNumber(EditorContext& context, const NumberField& field, long value);

// A grid of four flag sets A..D of eight flags each at rows row..row+3, from `column`. Up and
// Down move between the sets, Left and Right between the flags, both with wrap-around; Space
// steps the flag under the cursor through `cycle` ("-XO" or "-XOT"); Enter and Tab leave.
struct FlagGrid {
  int column = 1;
  int row = 1;
  std::string_view cycle;
  FieldHelp help;
};
using FlagValues = std::array<char, 32>;  // A1..A8, B1..B8, C1..C8, D1..D8
void EditFlagGrid(EditorContext& context, const FlagGrid& grid, FlagValues& flags, FieldFlow& flow);
void DrawFlagGrid(EditorContext& context, const FlagGrid& grid, const FlagValues& flags);

// The day of the week of a weekly report: the labels Mon..Sun at columns 27, 32, .. 57 of
// `row`, the chosen one highlighted. Left and Right move the choice with wrap-around; Enter
// stores the shown day (1 Monday .. 7 Sunday) and goes on; Tab and F5 go on without storing a
// changed choice (F5 sets the state 'E'); Esc sets `escaped`. A day outside 1..7 shows Monday.
void EditDayOfWeek(EditorContext& context, int row, FieldHelp help, int& day, FieldFlow& flow);
void DrawDayOfWeek(EditorContext& context, int row, int day, int highlighted);

// Shows a field's status-line text (nothing for text number 0).
void ShowFieldHelp(EditorContext& context, FieldHelp help);

}  // namespace kivo::editor
