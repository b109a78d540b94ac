/*
 * Draws and edits single form fields in the current window, one key loop per field. Choices, flag
 * grids and weekdays read keys themselves: they highlight the current item, act on the key, and on
 * leaving hide the cursor and redraw in the resting colours. Switches are built on the choice
 * editor, and numbers on the text editor, which hands its typing to the line field. The editors
 * set the caller's `escaped` but never clear it, so a caller must start with it false.
 */
#include "editor/message_forms/field_editors.h"

#include <algorithm>

#include "common/text_utils.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/form_colours.h"
#include "editor/ui/status_line.h"
#include "platform/keyboard.h"

namespace kivo::editor {

namespace {

// Handles F1, F3 and F5 in a field that is not a line field: true when the field is left.
bool HandleFunctionKey(EditorContext& context, KeyCode key, FieldHelp help, bool formKeys,
                       FieldFlow& flow) {
  if (key == FunctionKey(1)) {
    context.help.Show(help.topic);
    ShowFieldHelp(context, help);
    return false;
  }
  // With form keys off, F3 and F5 count as unknown keys and the field goes on being edited.
  if (!formKeys) return false;
  if (key == FunctionKey(3)) {
    flow.state = kFormConditions;
    return true;
  }
  if (key == FunctionKey(5)) {
    flow.state = kFormTemplate;
    return true;
  }
  return false;
}

// The screen cursor takes screen coordinates, whereas fields are placed relative to the window,
// hence the conversion.
void PlaceCursor(EditorContext& context, int column, int row) {
  context.screen.SetCursor(context.windows.ScreenColumn(column), context.windows.ScreenRow(row));
  context.screen.SetCursorVisible(true);
}

// Editing and drawing both use this spec, so the resting text covers exactly the cells it was
// typed in.
LineFieldSpec LineSpec(EditorContext& context, const TextField& field) {
  LineFieldSpec spec;
  spec.charClass = field.charClass;
  spec.maxLength = field.width;
  spec.column = context.windows.ScreenColumn(field.column);
  spec.row = context.windows.ScreenRow(field.row);
  spec.fieldAttribute = kMessageFormColours.typing;
  spec.initialAttribute = kMessageFormColours.oldValue;
  spec.upperCase = field.upperCase;
  spec.helpTopic = field.help.topic;
  return spec;
}

// Strips just the leading blanks that right-alignment adds; leading zeros stay.
std::string_view DigitsOnly(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Stops at the first character that is not a digit, so "12 " gives 12 and an empty text 0. There
// is no overflow check: the field width must keep the number within a long.
long ParseDigits(std::string_view text) {
  long value = 0;
  for (const char c : DigitsOnly(text)) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

constexpr std::array<std::string_view, 7> kDayLabels{"Mon", "Tue", "Wed", "Thu",
                                                     "Fri", "Sat", "Sun"};
constexpr int kFirstDayColumn = 27;
constexpr int kDayColumnStep = 5;

}  // namespace

void ShowFieldHelp(EditorContext& context, FieldHelp help) {
  if (help.text != 0) ShowFieldStatus(context.screen, FieldText(help.text));
}

void DrawChoice(EditorContext& context, const ChoiceField& field, int index) {
  if (field.labels.empty()) return;
  const int count = static_cast<int>(field.labels.size());
  // An index out of range is drawn as the first label but not corrected here; EditChoice does
  // reset it to 0.
  const int at = index >= 0 && index < count ? index : 0;
  context.windows.WriteAt(field.column, field.row, field.labels[static_cast<size_t>(at)],
                          kMessageFormColours.value);
}

void EditChoice(EditorContext& context, const ChoiceField& field, int& index, FieldFlow& flow) {
  const int count = static_cast<int>(field.labels.size());
  if (count == 0) return;
  if (index < 0 || index >= count) index = 0;
  ShowFieldHelp(context, field.help);
  for (;;) {
    context.windows.WriteAt(field.column, field.row, field.labels[static_cast<size_t>(index)],
                            kMessageFormColours.current);
    PlaceCursor(context, field.column, field.row);
    const KeyCode key = context.keyboard.ReadKey();
    if (IsSpaceKey(key)) {
      index = (index + 1) % count;
    } else if (IsLeaveKey(key)) {
      break;
    } else if (IsEscapeKey(key)) {
      // Esc does not undo steps made with Space: `index` keeps the last label shown, and the
      // caller may store it.
      flow.escaped = true;
      break;
    } else if (HandleFunctionKey(context, key, field.help, field.formKeys, flow)) {
      break;
    }
  }
  context.screen.SetCursorVisible(false);
  DrawChoice(context, field, index);
}

namespace {
// Position 0 is off and 1 is on. ChoiceField holds only a span, so the marks need storage that
// outlives the temporary fields built from them.
constexpr std::array<std::string_view, 2> kSwitchMarks{" ", "X"};
}

void DrawSwitch(EditorContext& context, const SwitchField& field, bool on) {
  DrawChoice(context, {field.column, field.row, kSwitchMarks, field.help, field.formKeys},
             on ? 1 : 0);
}

void EditSwitch(EditorContext& context, const SwitchField& field, bool& on, FieldFlow& flow) {
  int index = on ? 1 : 0;
  EditChoice(context, {field.column, field.row, kSwitchMarks, field.help, field.formKeys}, index,
             flow);
  on = index == 1;
}

void DrawText(EditorContext& context, const TextField& field, std::string_view text) {
  DrawLineField(context.screen, LineSpec(context, field), std::string(text),
                kMessageFormColours.value);
}

void EditText(EditorContext& context, const TextField& field, std::string& text, FieldFlow& flow) {
  ShowFieldHelp(context, field.help);
  // The line field edits `text` in place and receives just the state, so its Esc result has to be
  // carried over into the flow by hand.
  const LineFieldResult result = EditLineField(context, text, LineSpec(context, field), flow.state);
  if (result.escaped) flow.escaped = true;
  DrawText(context, field, text);
}

std::string FormatNumber(long value, int width, NumberStyle style) {
  std::string digits = std::to_string(value);
  const size_t size = static_cast<size_t>(std::max(width, 0));
  // Width 3 turns 7 into "7", "007" or "  7" according to style. A longer number is not cut: 1234
  // stays "1234".
  if (style == NumberStyle::kPlain || digits.size() >= size) return digits;
  const char pad = style == NumberStyle::kZeros ? '0' : ' ';
  return std::string(size - digits.size(), pad) + digits;
}

void DrawNumber(EditorContext& context, const NumberField& field, long value) {
  DrawText(context, {field.column, field.row, field.width, CharClass::kDigits, false, field.help},
           FormatNumber(value, field.width, field.style));
}

std::optional<long> EditNumber(EditorContext& context, const NumberField& field, long value,
                               FieldFlow& flow) {
  const TextField text{field.column, field.row, field.width, CharClass::kDigits, false, field.help};
  // Padding blanks are removed so that typing starts at the digits; `shown` is kept to recognise
  // an untouched entry.
  const std::string shown(DigitsOnly(FormatNumber(value, field.width, field.style)));
  std::string entry = shown;
  bool refusalShown = false;
  // Overwrites the refusal with as many blanks as it has characters, and does nothing if it was
  // never shown.
  auto clearRefusal = [&] {
    if (!refusalShown) return;
    context.windows.WriteAt(field.refusalColumn, field.refusalRow,
                            std::string(field.refusal.size(), ' '), kMessageFormColours.text);
  };
  // A refused entry stays in `entry`, so the user corrects the typed digits instead of starting
  // again from the old value.
  for (;;) {
    EditText(context, text, entry, flow);
    if (flow.escaped) {
      clearRefusal();
      DrawNumber(context, field, value);
      return std::nullopt;
    }
    // The text is compared before the limit is checked. With a maximum of 100 and a stored 250,
    // leaving "250" alone returns 250, but typing 251 is refused.
    const long typed = entry == shown ? value : ParseDigits(entry);
    if (entry == shown || typed <= field.max) {
      clearRefusal();
      DrawNumber(context, field, typed);
      return typed;
    }
    if (field.refuseInField) {
      // Padding the word to the field width covers the digits under it. The key that ends the wait
      // is discarded, and the next EditText draws the entry again.
      const std::string word = PadRight(field.refusal, ' ', static_cast<size_t>(field.width));
      context.windows.WriteAt(field.column, field.row, word,
                              static_cast<uint8_t>(kMessageFormColours.value | colour::kBlink));
      context.keyboard.ReadKey();
    } else if (!field.refusal.empty()) {
      context.windows.WriteAt(field.refusalColumn, field.refusalRow, field.refusal,
                              kMessageFormColours.note);
      refusalShown = true;
    }
  }
}

void DrawFlagGrid(EditorContext& context, const FlagGrid& grid, const FlagValues& flags) {
  for (int set = 0; set < 4; ++set) {
    // Each set takes eight consecutive characters: set 2, flag 3 is index 2 * 8 + 3 = 19, which is
    // C4.
    const auto first = flags.begin() + set * 8;
    context.windows.WriteAt(grid.column, grid.row + set, std::string(first, first + 8),
                            kMessageFormColours.value);
  }
}

void EditFlagGrid(EditorContext& context, const FlagGrid& grid, FlagValues& flags,
                  FieldFlow& flow) {
  ShowFieldHelp(context, grid.help);
  int set = 0;
  int flag = 0;
  const int cycleSize = static_cast<int>(grid.cycle.size());
  for (;;) {
    // Redrawing the whole grid on every pass removes the highlight from the cell the cursor has
    // just left.
    DrawFlagGrid(context, grid, flags);
    // A reference into the caller's array: Space changes the flag at once, and Esc does not bring
    // the old one back.
    char& value = flags[static_cast<size_t>(set * 8 + flag)];
    context.windows.WriteAt(grid.column + flag, grid.row + set, std::string(1, value),
                            kMessageFormColours.current);
    PlaceCursor(context, grid.column + flag, grid.row + set);
    const KeyCode key = context.keyboard.ReadKey();
    if (key == keys::kUp) {
      // Adding 3 modulo 4 steps back by one without going negative, so set 0 goes to 3; flags do
      // the same with 7 modulo 8.
      set = (set + 3) % 4;
    } else if (key == keys::kDown) {
      set = (set + 1) % 4;
    } else if (key == keys::kLeft) {
      flag = (flag + 7) % 8;
    } else if (key == keys::kRight) {
      flag = (flag + 1) % 8;
    } else if (IsSpaceKey(key) && cycleSize > 0) {
      // In the cycle "-XO", 'O' is at 2 and (2 + 1) % 3 = 0 leads back to '-'.
      const size_t at = grid.cycle.find(value);
      // A character outside the cycle starts it again from its first value.
      value = at == std::string_view::npos ? grid.cycle[0]
                                           : grid.cycle[(at + 1) % static_cast<size_t>(cycleSize)];
    } else if (IsLeaveKey(key)) {
      break;
    } else if (IsEscapeKey(key)) {
      flow.escaped = true;
      break;
    } else {
      // With form keys off this handles F1 alone and returns false, so the result can be ignored.
      HandleFunctionKey(context, key, grid.help, false, flow);
    }
  }
  context.screen.SetCursorVisible(false);
  DrawFlagGrid(context, grid, flags);
}

void DrawDayOfWeek(EditorContext& context, int row, int day, int highlighted) {
  if (day < 1 || day > 7) day = 1;
  for (int i = 0; i < 7; ++i) {
    uint8_t attribute = kMessageFormColours.text;
    if (i + 1 == day) attribute = kMessageFormColours.value;
    // Tested last so that the highlight wins where both fall on one day; 0 highlights none.
    if (i + 1 == highlighted) attribute = kMessageFormColours.current;
    context.windows.WriteAt(kFirstDayColumn + kDayColumnStep * i, row,
                            kDayLabels[static_cast<size_t>(i)], attribute);
  }
}

void EditDayOfWeek(EditorContext& context, int row, FieldHelp help, int& day, FieldFlow& flow) {
  ShowFieldHelp(context, help);
  // The moving choice is kept apart from `day`, which changes only on Enter. A day out of range
  // therefore stays as it was when the field is left by another key.
  int shown = day >= 1 && day <= 7 ? day : 1;
  for (;;) {
    DrawDayOfWeek(context, row, day, shown);
    PlaceCursor(context, kFirstDayColumn + kDayColumnStep * (shown - 1), row);
    const KeyCode key = context.keyboard.ReadKey();
    if (key == keys::kLeft) {
      shown = shown == 1 ? 7 : shown - 1;
    } else if (key == keys::kRight) {
      shown = shown == 7 ? 1 : shown + 1;
    } else if (IsEnterKey(key)) {
      day = shown;
      break;
    } else if (IsTabKey(key)) {
      break;
    } else if (IsEscapeKey(key)) {
      flow.escaped = true;
      break;
    } else if (key == FunctionKey(5)) {
      // F5 is handled here directly because F3 has no effect in this field, while
      // HandleFunctionKey would take both.
      flow.state = kFormTemplate;
      break;
    } else if (key == FunctionKey(1)) {
      context.help.Show(help.topic);
      ShowFieldHelp(context, help);
    }
  }
  context.screen.SetCursorVisible(false);
  DrawDayOfWeek(context, row, day, 0);
}

}  // namespace kivo::editor
