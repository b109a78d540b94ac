#include "editor/ui/area_field.h"

#include <algorithm>
#include <cstdio>

#include "editor/ui/line_field.h"

namespace kivo::editor {

namespace {

constexpr int kHudsonDigits = 3;
constexpr int kAreaWidth = 60;
constexpr size_t kAreaCapacity = 60;
constexpr int kHighestHudsonBoard = 200;
constexpr std::string_view kHudsonRefusal = "(Hudson areas must be below 200)";

char TypeLetter(AreaType type) { return type == AreaType::kJam ? 'J' : 'H'; }

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ThreeDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

bool IsKey(KeyCode key, KeyCode code, uint8_t character) {
  return key == code || KeyChar(key) == character;
}

}  // namespace

AreaType AreaTypeOf(std::string_view area) {
  return !area.empty() && (area[0] == 'J' || area[0] == 'j') ? AreaType::kJam : AreaType::kHudson;
}

std::string_view AreaTypeName(AreaType type) {
  return type == AreaType::kJam ? "JAM   " : "Hudson";
}

std::string ShownAreaText(std::string_view area) {
  const std::string_view rest = area.empty() ? area : area.substr(1);
  if (AreaTypeOf(area) == AreaType::kJam) return std::string(rest);
  if (rest.empty()) return ThreeDigits(0);
  // A number of up to three digits is shown with its leading zeros; anything else as it is.
  if (rest.size() <= static_cast<size_t>(kHudsonDigits) && AllDigits(rest)) {
    return ThreeDigits(std::stoi(std::string(rest)));
  }
  return std::string(rest);
}

void DrawArea(TextScreen& screen, const AreaFieldSpec& spec, std::string_view area) {
  const AreaType type = AreaTypeOf(area);
  screen.WriteText(spec.typeColumn, spec.typeRow, AreaTypeName(type), spec.valueAttribute);
  const std::string text = ShownAreaText(area);
  if (type == AreaType::kHudson) {
    screen.Fill(spec.areaColumn, spec.areaRow, kAreaWidth, 1, ' ', spec.blankAttribute);
    screen.Fill(spec.areaColumn, spec.areaRow, kHudsonDigits, 1, ' ', spec.valueAttribute);
    screen.WriteText(spec.areaColumn, spec.areaRow, std::string_view(text).substr(0, kHudsonDigits),
                     spec.valueAttribute);
  } else {
    screen.Fill(spec.areaColumn, spec.areaRow, kAreaWidth, 1, ' ', spec.valueAttribute);
    screen.WriteText(spec.areaColumn, spec.areaRow, text, spec.valueAttribute);
  }
}

AreaEditResult EditAreaType(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                            char& formState) {
  TextScreen& screen = context.screen;
  const AreaType original = AreaTypeOf(area);
  AreaType shown = original;
  AreaEditResult result;
  for (bool done = false; !done;) {
    screen.WriteText(spec.typeColumn, spec.typeRow, AreaTypeName(shown), spec.switchAttribute);
    screen.SetCursor(spec.typeColumn, spec.typeRow);
    screen.SetCursorVisible(true);
    const KeyCode key = context.keyboard.ReadKey();
    if (KeyChar(key) == ' ') {
      shown = shown == AreaType::kJam ? AreaType::kHudson : AreaType::kJam;
    } else if (IsKey(key, keys::kEnter, '\r') || IsKey(key, keys::kTab, '\t')) {
      done = true;
    } else if (IsKey(key, keys::kEscape, 0x1B)) {
      result.escaped = done = true;
    } else if (key == FunctionKey(1)) {
      context.help.Show(spec.typeHelpTopic);
    } else if (key == FunctionKey(3) || key == FunctionKey(5)) {
      formState = key == FunctionKey(3) ? kFormConditions : kFormTemplate;
      done = true;
    }
  }
  if (shown != original) {
    area = std::string(1, TypeLetter(shown));
  } else if (!area.empty()) {
    area[0] = TypeLetter(shown);
  }
  screen.SetCursorVisible(false);
  DrawArea(screen, spec, area);
  return result;
}

AreaEditResult EditArea(EditorContext& context, std::string& area, const AreaFieldSpec& spec,
                        char& formState) {
  TextScreen& screen = context.screen;
  AreaEditResult result;
  std::string text = ShownAreaText(area);
  if (AreaTypeOf(area) == AreaType::kHudson) {
    const LineFieldSpec field{
        CharClass::kDigits,    kHudsonDigits, spec.areaColumn,   spec.areaRow, spec.fieldAttribute,
        spec.initialAttribute, true,          spec.areaHelpTopic};
    for (;;) {
      if (EditLineField(context, text, field, formState).escaped) {
        result.escaped = true;
        break;
      }
      // Only digits can be typed; anything else is an old value that was never a board.
      const bool number = AllDigits(text) && text.size() <= static_cast<size_t>(kHudsonDigits);
      const int board = number && !text.empty() ? std::stoi(text) : 0;
      if (!number || board > kHighestHudsonBoard) {
        screen.WriteText(spec.refusalColumn, spec.refusalRow, kHudsonRefusal,
                         spec.refusalAttribute);
        continue;
      }
      screen.Fill(spec.refusalColumn, spec.refusalRow, static_cast<int>(kHudsonRefusal.size()), 1,
                  ' ', spec.backgroundAttribute);
      area = "H" + ThreeDigits(board);
      break;
    }
  } else {
    const LineFieldSpec field{
        CharClass::kPath,      kAreaWidth, spec.areaColumn,   spec.areaRow, spec.fieldAttribute,
        spec.initialAttribute, true,       spec.areaHelpTopic};
    if (EditLineField(context, text, field, formState).escaped) {
      result.escaped = true;
    } else {
      area = ("J" + text).substr(0, kAreaCapacity);
    }
  }
  DrawArea(screen, spec, area);
  return result;
}

}  // namespace kivo::editor
