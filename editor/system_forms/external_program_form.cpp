/*
 * Runs the form that edits one scheduled external program. Run draws the fixed texts once and then
 * cycles through the active mark, the command line and the schedule numbers; the first and last
 * steps can end the cycle, the command step cannot. Each step writes an accepted value into the
 * shared entry at once, so leaving with Esc does not take back earlier steps. The kind of program
 * decides which number fields exist, and the same list of fields drives both drawing and editing.
 */
#include "editor/system_forms/external_program_form.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "editor/system_forms/command_line_check.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/form_colours.h"
#include "editor/ui/line_field.h"
#include "editor/ui/status_line.h"
#include "editor/ui/warning_window.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kCorners{3, 3, 77, 11};
// The cell between the brackets of " Active.......[ ] ": that text starts at column 12 and its "["
// falls on column 26.
constexpr int kMarkColumn = 27;
constexpr int kMarkRow = 3;
constexpr int kCommandColumn = 12;
constexpr int kCommandRow = 5;
constexpr int kCommandWidth = 60;
constexpr int kScheduleRow = 7;

constexpr int kActiveHelp = 1170;
constexpr int kCommandHelp = 1182;
constexpr int kFrequencyHelp = 1197;
constexpr int kDayHelp = 1203;
constexpr int kMonthHelp = 1211;

constexpr const char* kActiveStatus = "Enable/disable program (Space to toggle)";
constexpr const char* kCommandStatus = "Enter the command line for the external program...";
constexpr const char* kFrequencyStatus = "How often (in days) to run this program...";
constexpr const char* kDayStatus = "Which date in the month to run this program...";
constexpr const char* kMonthStatus = "Which month in the year to run this program...";

const char* TitleOf(ExternalKind kind) {
  switch (kind) {
    case ExternalKind::kRegular:
      return " Regular program";
    case ExternalKind::kMonthly:
      return " Monthly program";
    case ExternalKind::kYearly:
      return " Yearly program";
  }
  return "";
}

// A number field of the schedule: which value it edits, where it stands, how wide it is,
// what it accepts.
enum class Schedule { kFrequency, kMonth, kDay };

struct NumberField {
  Schedule value;
  int column;
  int digits;
  int highest;          // a larger value is refused
  const char* refusal;  // the warning then; none: the field is simply entered again
  const char* status;
  int helpTopic;
};

// Three digits cannot exceed 999, so there is no range to warn about and no refusal text.
constexpr NumberField kFrequencyField{Schedule::kFrequency, 14, 3, 999, nullptr, kFrequencyStatus,
                                      kFrequencyHelp};
constexpr NumberField kMonthField{Schedule::kMonth,      10,           2,         12,
                                  "Month must be 1-12!", kMonthStatus, kMonthHelp};
// Shared by the monthly and the yearly form. Column 20 falls in the gap before "(1-31)" in the one
// label and right behind "Day=" in the other, so a change to either label text must keep that cell
// free.
constexpr NumberField kDayField{Schedule::kDay,      20,         2,       31,
                                "Day must be 1-31!", kDayStatus, kDayHelp};

// The width is a minimum: 7 in three digits gives "007", but 1234 gives "1234", which NumberOf
// then refuses as too long.
std::string WithLeadingZeros(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

// The number of a digits-only text: empty is 0; nothing for anything else (an old value that
// does not fit the field).
std::optional<int> NumberOf(const std::string& text, int digits) {
  // The length is checked before the conversion. With at most three digits left, std::stoi can
  // neither overflow nor meet a character it cannot read.
  if (text.size() > static_cast<size_t>(digits)) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return text.empty() ? 0 : std::stoi(text);
}

// Holds the state of one run of the form: the entry being edited, its kind and its number. The
// context is held by reference and must outlive the form.
class ExternalProgramForm {
 public:
  ExternalProgramForm(EditorContext& context, ExternalConfig entry, ExternalKind kind, int number)
      : context_(context), entry_(entry), kind_(kind), number_(number) {}

  // One round is active mark, command, schedule, and then the mark again. EditCommand has no
  // result to test because Esc there only gives up the typed text and moves on.
  void Run() {
    ScopedWindow window(context_.windows, FrameLeftOfShadow(kCorners), kSystemFormColours.frame,
                        kSystemFormColours.text);
    DrawFixedTexts();
    for (;;) {
      if (!EditActive()) break;
      EditCommand();
      if (!EditSchedule()) break;
    }
  }

 private:
  WindowStack& windows() { return context_.windows; }

  // The labels contain blanks where the mark and the numbers stand, so the values must be drawn
  // after them or they would be wiped out.
  void DrawFixedTexts() {
    windows().WriteAt(56, 2, TitleOf(kind_), kSystemFormColours.title);
    windows().WriteAt(59, 3, "Number " + std::to_string(number_), kSystemFormColours.title);
    windows().WriteAt(12, 3, " Active.......[ ] ", kSystemFormColours.text);
    windows().WriteAt(39, 2, "Press F1", kSystemFormColours.note);
    windows().WriteAt(39, 3, "for HELP", kSystemFormColours.note);
    windows().WriteAt(3, kCommandRow, "Command", kSystemFormColours.text);
    switch (kind_) {
      case ExternalKind::kRegular:
        windows().WriteAt(3, kScheduleRow, "Frequency       (0-999)", kSystemFormColours.text);
        break;
      case ExternalKind::kMonthly:
        windows().WriteAt(3, kScheduleRow, "Date to process      (1-31)", kSystemFormColours.text);
        break;
      case ExternalKind::kYearly:
        windows().WriteAt(3, kScheduleRow, "Month=       Day=", kSystemFormColours.text);
        break;
    }
    DrawMark(kSystemFormColours.value);
    DrawCommand();
    // For a yearly program this draws the month at column 10 and the day at column 20, inside the
    // gaps of "Month=       Day=".
    for (const NumberField* field : ScheduleFields()) DrawNumber(*field, ValueOf(*field));
  }

  void DrawMark(uint8_t attribute) {
    windows().WriteAt(kMarkColumn, kMarkRow, entry_.active() ? "X" : " ", attribute);
  }

  // Padded to the full 60 characters, so that a shorter command wipes out the rest of a longer one
  // before it.
  void DrawCommand() {
    windows().WriteAt(kCommandColumn, kCommandRow,
                      PadRight(entry_.commandLine(), ' ', static_cast<size_t>(kCommandWidth)),
                      kSystemFormColours.value);
  }

  void DrawNumber(const NumberField& field, int value) {
    windows().WriteAt(field.column, kScheduleRow, WithLeadingZeros(value, field.digits),
                      kSystemFormColours.value);
  }

  // Step 1; false when the form is left.
  bool EditActive() {
    ShowFieldStatus(context_.screen, kActiveStatus);
    TextScreen& screen = context_.screen;
    for (;;) {
      // Drawn at the top of each round, so that a toggle shows at once and the mark has the colour
      // of the current field while keys are read.
      DrawMark(kSystemFormColours.current);
      screen.SetCursor(windows().ScreenColumn(kMarkColumn), windows().ScreenRow(kMarkRow));
      screen.SetCursorVisible(true);
      const KeyCode key = context_.keyboard.ReadKey();
      if (IsSpaceKey(key)) {
        // Changes the entry straight away; Esc afterwards leaves the form but does not undo the
        // toggle.
        entry_.setActive(!entry_.active());
      } else if (IsLeaveKey(key)) {
        break;
      } else if (IsEscapeKey(key)) {
        // Both ways out put back the normal value colour and hide the cursor, since the loop
        // leaves the mark highlighted.
        DrawMark(kSystemFormColours.value);
        screen.SetCursorVisible(false);
        return false;
      } else if (key == FunctionKey(1)) {
        context_.help.Show(kActiveHelp);
      }
    }
    DrawMark(kSystemFormColours.value);
    screen.SetCursorVisible(false);
    return true;
  }

  // Step 2: edited until accepted, or restored by Esc.
  void EditCommand() {
    ShowFieldStatus(context_.screen, kCommandStatus);
    const std::string original = entry_.commandLine();
    const LineFieldSpec spec{CharClass::kText,
                             kCommandWidth,
                             windows().ScreenColumn(kCommandColumn),
                             windows().ScreenRow(kCommandRow),
                             kSystemFormColours.typing,
                             kSystemFormColours.oldValue,
                             false,
                             kCommandHelp};
    // Declared outside the loop, so that after "File not found!!!" the refused text is offered
    // again for correction.
    std::string text = original;
    for (;;) {
      char formState = kFormNormal;
      if (EditLineField(context_, text, spec, formState).escaped) {
        entry_.setCommandLine(original);
        break;
      }
      // What is stored is the text the check hands back, not the typed one, so the two may differ.
      if (const std::optional<std::string> accepted = CheckCommandLine(text)) {
        entry_.setCommandLine(*accepted);
        break;
      }
      ShowWarningUntilKey(
          context_, {kSmallWarningCorners, kSystemFormColours.warning, {"File not found!!!"}});
    }
    // Redraws from the entry in the normal colour, which also replaces a text given up with Esc.
    DrawCommand();
  }

  // The order is the order of editing: a yearly program asks the month before the day. The
  // pointers refer to constants that live as long as the program, so the list can be returned
  // freely.
  std::vector<const NumberField*> ScheduleFields() const {
    switch (kind_) {
      case ExternalKind::kRegular:
        return {&kFrequencyField};
      case ExternalKind::kMonthly:
        return {&kDayField};
      case ExternalKind::kYearly:
        return {&kMonthField, &kDayField};
    }
    return {};
  }

  int ValueOf(const NumberField& field) const {
    switch (field.value) {
      case Schedule::kFrequency:
        return entry_.frequency();
      case Schedule::kMonth:
        return entry_.runMonth();
      case Schedule::kDay:
        return entry_.runDay();
    }
    return 0;
  }

  // `value` is at most 999: it fits the 16-bit field.
  void Store(const NumberField& field, int value) {
    const auto stored = static_cast<int16_t>(value);
    switch (field.value) {
      case Schedule::kFrequency:
        entry_.setFrequency(stored);
        break;
      case Schedule::kMonth:
        entry_.setRunMonth(stored);
        break;
      case Schedule::kDay:
        entry_.setRunDay(stored);
        break;
    }
  }

  // Step 3; false when the form is left.
  bool EditSchedule() {
    for (const NumberField* field : ScheduleFields()) {
      if (!EditNumber(*field)) return false;
    }
    return true;
  }

  // One number of the schedule, asked until it is in range; false after Esc.
  bool EditNumber(const NumberField& field) {
    ShowFieldStatus(context_.screen, field.status);
    const LineFieldSpec spec{CharClass::kDigits,
                             field.digits,
                             windows().ScreenColumn(field.column),
                             windows().ScreenRow(kScheduleRow),
                             kSystemFormColours.typing,
                             kSystemFormColours.oldValue,
                             false,
                             field.helpTopic};
    std::string text = WithLeadingZeros(ValueOf(field), field.digits);
    bool accepted = false;
    while (!accepted) {
      char formState = kFormNormal;
      if (EditLineField(context_, text, spec, formState).escaped) break;
      const std::optional<int> value = NumberOf(text, field.digits);
      // 45 fits the two digits of a day but exceeds 31, so it is refused and the warning is shown.
      // A text that NumberOf cannot read is refused in the same way; for the frequency that
      // happens without a warning.
      accepted = value && *value <= field.highest;
      if (accepted) {
        Store(field, *value);
      } else if (field.refusal != nullptr) {
        ShowWarningUntilKey(context_,
                            {kSmallWarningCorners, kSystemFormColours.warning, {field.refusal}});
      }
    }
    // Shows the stored value again on both ways out, so a number abandoned with Esc disappears
    // from the screen.
    DrawNumber(field, ValueOf(field));
    return accepted;
  }

  EditorContext& context_;
  ExternalConfig entry_;
  ExternalKind kind_;
  int number_;
};

}  // namespace

// `number` goes to the block as it is, without a range check here; callers must keep it within 1
// to 10.
ExternalConfig ExternalProgram(KivoConfig& config, ExternalKind kind, int number) {
  ExternalsBlock& block = config.externals();
  switch (kind) {
    case ExternalKind::kRegular:
      return block.regularExternals(number);
    case ExternalKind::kMonthly:
      return block.monthlyExternals(number);
    case ExternalKind::kYearly:
      return block.yearlyExternals(number);
  }
  return block.regularExternals(number);
}

void RunExternalProgramForm(EditorContext& context, KivoConfig& config, ExternalKind kind,
                            int number) {
  // The number is used twice: it selects the entry, and the form shows it as "Number n".
  ExternalProgramForm(context, ExternalProgram(config, kind, number), kind, number).Run();
}

}  // namespace kivo::editor
