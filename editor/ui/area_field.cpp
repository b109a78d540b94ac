/*
 * Draws and edits a message area held as one string, a type letter followed by a board number or a
 * path. EditAreaType changes the letter and EditArea what follows it; both work on a local value,
 * touch the string only once the edit has ended, and then call DrawArea so that the form matches
 * the string. A Hudson number goes through a loop that repeats the line field until the entry is
 * accepted or Esc is pressed, while a JAM path is taken after one pass.
 */
#include "editor/ui/area_field.h"

#include <optional>

#include "common/text_utils.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/line_field.h"
#include "editor/ui/status_line.h"

namespace kivo::editor {

namespace {

constexpr int kHudsonDigits = 3;
constexpr int kAreaWidth = static_cast<int>(kAreaCapacity);
constexpr std::string_view kHudsonRefusal = "(Hudson areas must be below 200)";

// The board of an entry of the Hudson field: nothing for a text that is no number (only an
// old value can be one) or a number above the highest board.
std::optional<int> AcceptedBoard(const std::string& text) {
  // An empty entry counts as 0 and is accepted; 201 and a text such as "12a" are refused.
  const std::optional<int> board = HudsonNumberOf(text);
  if (board && *board > kHighestHudsonBoard) return std::nullopt;
  return board;
}

LineFieldSpec AreaLine(const EditorContext& context, const AreaFieldSpec& spec, AreaType type) {
  LineFieldSpec field;
  const bool jam = type == AreaType::kJam;
  field.charClass = jam ? CharClass::kPath : CharClass::kDigits;
  field.maxLength = jam ? kAreaWidth : kHudsonDigits;
  // The line field draws straight on the screen, so the window-relative position is converted
  // here.
  field.column = context.windows.ScreenColumn(spec.areaColumn);
  field.row = context.windows.ScreenRow(spec.areaRow);
  field.fieldAttribute = spec.colours.typing;
  field.initialAttribute = spec.colours.oldValue;
  field.upperCase = jam;
  field.helpTopic = spec.areaHelpTopic;
  return field;
}

// Edits the Hudson number until it is accepted or the field is left with Esc.
bool EditHudsonArea(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                    char& formState) {
  WindowStack& windows = context.windows;
  const LineFieldSpec field = AreaLine(context, spec, AreaType::kHudson);
  // This copy outlives each round, so a refused entry comes up again as the old value. The area
  // itself changes only on acceptance, which is why Esc after a refusal leaves it intact. Entering
  // 7 stores "H007".
  std::string text = ShownAreaText(area);
  bool refusalShown = false;
  bool escaped = false;
  for (;;) {
    escaped = EditLineField(context, text, field, formState).escaped;
    const std::optional<int> board = escaped ? std::nullopt : AcceptedBoard(text);
    if (escaped || board) {
      if (board) area = HudsonArea(*board);
      break;
    }
    windows.WriteAt(spec.refusalColumn, spec.refusalRow, kHudsonRefusal, spec.colours.note);
    refusalShown = true;
  }
  // Blanks in the form's text colour, exactly as long as the refusal, remove it however the loop
  // ended.
  if (refusalShown) {
    windows.WriteAt(spec.refusalColumn, spec.refusalRow, std::string(kHudsonRefusal.size(), ' '),
                    spec.colours.text);
  }
  return escaped;
}

}  // namespace

void DrawArea(EditorContext& context, const AreaFieldSpec& spec, std::string_view area) {
  WindowStack& windows = context.windows;
  const FormColours& colours = spec.colours;
  const AreaType type = AreaTypeOf(area);
  windows.WriteAt(spec.typeColumn, spec.typeRow, AreaTypeName(type), colours.value);
  const std::string text = ShownAreaText(area);
  if (type == AreaType::kHudson) {
    // All 60 cells are blanked first, so a long JAM path shown before leaves nothing behind the
    // three digits.
    windows.WriteAt(spec.areaColumn, spec.areaRow, std::string(kAreaCapacity, ' '),
                    colours.hudsonBlank);
    windows.WriteAt(spec.areaColumn, spec.areaRow,
                    PadRight(text, ' ', static_cast<size_t>(kHudsonDigits)), colours.value);
  } else {
    windows.WriteAt(spec.areaColumn, spec.areaRow, PadRight(text, ' ', kAreaCapacity),
                    colours.value);
  }
}

AreaEditResult EditAreaType(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                            char& formState) {
  TextScreen& screen = context.screen;
  WindowStack& windows = context.windows;
  AreaType shown = AreaTypeOf(area);
  AreaEditResult result;
  ShowFieldStatus(screen, kAreaTypeStatus);
  for (bool done = false; !done;) {
    windows.WriteAt(spec.typeColumn, spec.typeRow, AreaTypeName(shown), spec.colours.current);
    screen.SetCursor(windows.ScreenColumn(spec.typeColumn), windows.ScreenRow(spec.typeRow));
    screen.SetCursorVisible(true);
    const KeyCode key = context.keyboard.ReadKey();
    if (IsSpaceKey(key)) {
      // Only the type shown changes here; the string is compared with it after the loop, so
      // pressing Space twice on "H042" keeps the number, while pressing it once leaves "J".
      shown = shown == AreaType::kJam ? AreaType::kHudson : AreaType::kJam;
    } else if (IsLeaveKey(key)) {
      done = true;
    } else if (IsEscapeKey(key)) {
      result.escaped = done = true;
    } else if (key == FunctionKey(1)) {
      context.help.Show(spec.typeHelpTopic);
      ShowFieldStatus(screen, kAreaTypeStatus);
    } else if (key == FunctionKey(3) || key == FunctionKey(5)) {
      formState = key == FunctionKey(3) ? kFormConditions : kFormTemplate;
      done = true;
    }
  }
  area = AreaAfterTypeSwitch(area, shown);
  screen.SetCursorVisible(false);
  // A changed type has emptied the number or path, so the area cells need redrawing along with the
  // type.
  DrawArea(context, spec, area);
  return result;
}

AreaEditResult EditArea(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                        char& formState) {
  ShowFieldStatus(context.screen, kAreaStatus);
  AreaEditResult result;
  if (AreaTypeOf(area) == AreaType::kHudson) {
    result.escaped = EditHudsonArea(context, area, spec, formState);
  } else {
    std::string text = ShownAreaText(area);
    result.escaped =
        EditLineField(context, text, AreaLine(context, spec, AreaType::kJam), formState).escaped;
    if (!result.escaped) area = JamArea(text);
  }
  DrawArea(context, spec, area);
  return result;
}

}  // namespace kivo::editor
