/*
 * Runs the form in which a message's conditions and actions are edited. The dialog walks its
 * fields in a ring, repainting the values before each step and handing the current field to an
 * editor until one of them reports Esc through the shared flow state. Changed values go to the
 * record as each field is left, so Esc closes the form without undoing earlier steps. Field
 * positions are constants that must match the brackets in the label texts.
 */
#include "editor/message_forms/conditions_dialog.h"

#include <array>
#include <optional>
#include <string>

#include "editor/message_forms/condition_values.h"
#include "editor/message_forms/dialog_window.h"
#include "editor/message_forms/field_editors.h"
#include "editor/ui/status_line.h"

namespace kivo::editor {

namespace {

namespace topic = help_topic;

constexpr std::string_view kAll = "ALL";
constexpr std::string_view kNoChange = "N/C";
// The letters serve both as the flag set passed to the record and as the letter shown in the flag
// labels.
constexpr std::array<char, 4> kSets{'A', 'B', 'C', 'D'};

// Builds a zero-filled number field. Five digits can spell up to 99999, so fields with the 65535
// limit also get the in-field refusal; a two-digit age cannot exceed its limit of 99 and needs
// none.
NumberField Number(int column, int row, int width, long max, FieldHelp help) {
  NumberField field;
  field.column = column;
  field.row = row;
  field.width = width;
  field.max = max;
  field.style = NumberStyle::kZeros;
  field.help = help;
  if (max == 65535) {
    field.refusal = "LOWER";
    field.refuseInField = true;
  }
  return field;
}

// The value lines of the security-level action: where its one or two values stand.
struct ValueLine {
  char letter;
  int row;
  int valueColumn;
  int limitColumn;  // 0 when the action has no limit
  int topic;
};
// Looked up by letter in ChosenLine, so the order here need not follow kSecLevelChoices. 'X' has
// no entry because that action takes no values.
constexpr std::array<ValueLine, 3> kValueLines{{
    {'C', 5, 62, 0, topic::kChangeValue},
    {'R', 6, 46, 62, topic::kIncreaseValues},
    {'L', 7, 46, 62, topic::kDecreaseValues},
}};

// Columns point just behind the opening bracket: the label starts in column 5 and its bracket is
// at offset 20, so the value starts in column 26.
const NumberField kMinSecField = Number(26, 4, 5, 65535, {10, topic::kSecLevelConditions});
const NumberField kMaxSecField = Number(26, 5, 5, 65535, {11, topic::kSecLevelConditions});
const NumberField kMinAgeField = Number(29, 6, 2, 99, {30, topic::kAges});
const NumberField kMaxAgeField = Number(29, 7, 2, 99, {31, topic::kAges});
const FlagGrid kConditionFlagsField{23, 8, "-XO", {24, topic::kConditionFlags}};
const TextField kGroupCondField{28, 12, 3, CharClass::kPattern, true, {32, topic::kGroupCondition}};
const ChoiceField kSexField{25, 13, kSexLabels, {26, topic::kSex}, false};
const TextField kLanguageField{28, 14, 3, CharClass::kPattern, true, {32, topic::kLanguage}};

// Keeps the order of kSecLevelChoices, so one index selects both the label shown and the letter
// stored.
constexpr std::array<std::string_view, 4> kSecLevelLabels{
    kSecLevelChoices[0].label, kSecLevelChoices[1].label, kSecLevelChoices[2].label,
    kSecLevelChoices[3].label};
const ChoiceField kAlterSecLevelField{57, 4, kSecLevelLabels, {26, topic::kAlterSecLevel}, false};
const FlagGrid kActionFlagsField{59, 8, "-XOT", {24, topic::kActionFlags}};
const TextField kGroupActionField{64, 12, 3, CharClass::kPattern, true, {33, topic::kGroupAction}};
const SwitchField kResetCountersField{66, 13, {34, topic::kResetCounters}, false};

// The editing order, which Run walks by casting an int. Two positions matter: everything from
// kAlterSecLevel on counts as an action for the headings, and kResetCounters must stay last,
// directly behind kGroupAction, so that it can be left out.
enum class Step {
  kMinSec,
  kMaxSec,
  kMinAge,
  kMaxAge,
  kConditionFlags,
  kGroupCond,
  kSex,
  kLanguage,
  kAlterSecLevel,
  kSecLevelValues,
  kActionFlags,
  kGroupAction,
  kResetCounters,
};

// Holds the state of one run of the form. Run drives DrawValues and RunStep, and the Edit helpers
// compare before they call a setter, so a field that is passed without a change causes no write.
class ConditionsDialog {
 public:
  ConditionsDialog(EditorContext& context, MessageConfig& record, bool resetCounters)
      : context_(context), record_(record), resetCounters_(resetCounters) {}

  void Run() {
    // A zero byte becomes the explicit letter for no action. This is written before any key is
    // read, so it happens even when the form is left at once with Esc.
    if (record_.secLevelAction() == 0) record_.setSecLevelAction('X');
    DialogWindow window(context_, {3, 3, 77, 22}, "");
    DrawLabels(window);
    ShowFieldStatus(context_.screen, FieldText(9));
    // Without the counter switch the ring closes one step earlier, at the group action, so the
    // hidden field is never reached.
    const int last = static_cast<int>(resetCounters_ ? Step::kResetCounters : Step::kGroupAction);
    // Leaving the last field wraps to step 0, so Esc is the one way out of the loop.
    for (int step = 0; !flow_.escaped; step = step == last ? 0 : step + 1) {
      // Repainted before each step so that the headings follow the move between the two halves and
      // stored changes show.
      DrawValues(static_cast<Step>(step) >= Step::kAlterSecLevel);
      RunStep(static_cast<Step>(step));
    }
  }

 private:
  void DrawLabels(const DialogWindow& window) const {
    const auto column = [&](int left, std::string_view label, int firstRow) {
      for (size_t i = 0; i < kSets.size(); ++i) {
        std::string text(label);
        // Index 6 is the letter in "Flags A"; a label passed to this lambda must keep it there.
        // With firstRow 8 the sets A to D land on rows 8 to 11.
        text[6] = kSets[i];
        window.Write(left, firstRow + static_cast<int>(i), text);
      }
    };
    window.Write(5, 4, "Min. SecLevel ..... [     ]");
    window.Write(5, 5, "Max. SecLevel ..... [     ]");
    window.Write(5, 6, "Min. Age ............. [  ]");
    window.Write(5, 7, "Max. Age ............. [  ]");
    column(5, "Flags A ........ [        ]", 8);
    window.Write(5, 12, "Group ............... [   ]");
    window.Write(5, 13, "Sex .............. [      ]");
    window.Write(5, 14, "Language ............ [   ]");
    window.Write(41, 4, "Alter SecLevel [          ]");
    column(41, "Flags A ........ [        ]", 8);
    window.Write(41, 12, "Group ............... [   ]");
    if (resetCounters_) window.Write(41, 13, "Reset UL/DL Counters....[ ]");
    window.Write(5, 18, "Conditions must be met BEFORE a message will be posted to the user,");
    window.Write(5, 19, "Actions will be performed IF a message is sent.");
  }

  // Writes all three lines with dashes first and then puts numbers over the chosen one. This order
  // wipes the numbers of an action chosen earlier; with no action only dashes remain.
  void DrawValueLines() const {
    WindowStack& w = context_.windows;
    w.WriteAt(41, 5, "Change SecLevel to  [-----]", kMessageFormColours.text);
    w.WriteAt(41, 6, "Inc.[-----]  to Max.[-----]", kMessageFormColours.text);
    w.WriteAt(41, 7, "Dec.[-----]  to Min.[-----]", kMessageFormColours.text);
    const ValueLine* line = ChosenLine();
    if (line == nullptr) return;
    DrawNumber(context_, ValueField(*line, false), record_.secLevelValue());
    if (line->limitColumn != 0) {
      DrawNumber(context_, ValueField(*line, true), record_.secLevelLimit());
    }
  }

  void DrawValues(bool actionsActive) const {
    context_.windows.WriteAt(
        14, 2, "Conditions",
        actionsActive ? kMessageFormColours.headingInactive : kMessageFormColours.headingActive);
    context_.windows.WriteAt(
        53, 2, "Actions",
        actionsActive ? kMessageFormColours.headingActive : kMessageFormColours.headingInactive);
    DrawNumber(context_, kMinSecField, record_.minSecLevel());
    DrawNumber(context_, kMaxSecField, record_.maxSecLevel());
    DrawNumber(context_, kMinAgeField, record_.minAge());
    DrawNumber(context_, kMaxAgeField, record_.maxAge());
    DrawFlagGrid(context_, kConditionFlagsField, Flags(&MessageConfig::condFlags));
    DrawText(context_, kGroupCondField, GroupFieldText(record_.groupCond(), kAll));
    DrawChoice(context_, kSexField, SexChoiceIndex(record_.sexCond()));
    DrawText(context_, kLanguageField, GroupFieldText(record_.languageCond(), kAll));
    DrawChoice(context_, kAlterSecLevelField, SecLevelChoiceIndex(record_.secLevelAction()));
    DrawValueLines();
    DrawFlagGrid(context_, kActionFlagsField, Flags(&MessageConfig::actionFlags));
    DrawText(context_, kGroupActionField, GroupFieldText(record_.groupAction(), kNoChange));
    // Any nonzero postMonth shows as on.
    if (resetCounters_) DrawSwitch(context_, kResetCountersField, record_.postMonth() != 0);
  }

  void RunStep(Step step) {
    switch (step) {
      case Step::kMinSec:
        EditStoredNumber(kMinSecField, &MessageConfig::minSecLevel, &MessageConfig::setMinSecLevel);
        break;
      case Step::kMaxSec:
        EditStoredNumber(kMaxSecField, &MessageConfig::maxSecLevel, &MessageConfig::setMaxSecLevel);
        break;
      case Step::kMinAge:
        EditStoredNumber(kMinAgeField, &MessageConfig::minAge, &MessageConfig::setMinAge);
        break;
      case Step::kMaxAge:
        EditStoredNumber(kMaxAgeField, &MessageConfig::maxAge, &MessageConfig::setMaxAge);
        break;
      case Step::kConditionFlags:
        EditFlags(kConditionFlagsField, &MessageConfig::condFlags, &MessageConfig::setCondFlags);
        break;
      case Step::kGroupCond:
        EditGroup(kGroupCondField, kAll, &MessageConfig::groupCond, &MessageConfig::setGroupCond);
        break;
      case Step::kSex: {
        const int before = SexChoiceIndex(record_.sexCond());
        int index = before;
        EditChoice(context_, kSexField, index, flow_);
        // Stored only on a real change: an unknown letter is shown as "Both" but keeps its byte
        // until another choice is made.
        if (index != before) record_.setSexCond(kSexLetters[static_cast<size_t>(index)]);
        break;
      }
      case Step::kLanguage:
        EditGroup(kLanguageField, kAll, &MessageConfig::languageCond,
                  &MessageConfig::setLanguageCond);
        break;
      case Step::kAlterSecLevel:
        EditSecLevelAction();
        break;
      case Step::kSecLevelValues:
        EditSecLevelValues();
        break;
      case Step::kActionFlags:
        EditFlags(kActionFlagsField, &MessageConfig::actionFlags, &MessageConfig::setActionFlags);
        break;
      case Step::kGroupAction:
        EditGroup(kGroupActionField, kNoChange, &MessageConfig::groupAction,
                  &MessageConfig::setGroupAction);
        break;
      case Step::kResetCounters: {
        bool on = record_.postMonth() != 0;
        EditSwitch(context_, kResetCountersField, on, flow_);
        // Compares on/off states and not numbers, so a postMonth of 5 stays 5 while the switch is
        // left on; only turning it on from 0 stores 1.
        if (on != (record_.postMonth() != 0)) record_.setPostMonth(on ? 1 : 0);
        break;
      }
    }
  }

  // Edits a number of the record and stores it when it changed.
  template <typename Value>
  void EditStoredNumber(const NumberField& field, Value (ConstMessageConfig::*get)() const,
                        void (MessageConfig::*set)(Value)) {
    const std::optional<long> value = EditNumber(context_, field, (record_.*get)(), flow_);
    // An empty result leaves the record alone. The cast relies on the field's maximum fitting
    // Value.
    if (value && *value != (record_.*get)()) (record_.*set)(static_cast<Value>(*value));
  }

  using FlagGetter = char (ConstMessageConfig::*)(char, int) const;
  using FlagSetter = void (MessageConfig::*)(char, int, char);

  // Flattens the sets into one array, eight flags to a set, with flags numbered from 1: index 10
  // is set B, flag 3.
  FlagValues Flags(FlagGetter get) const {
    FlagValues flags{};
    for (size_t i = 0; i < flags.size(); ++i) {
      flags[i] = (record_.*get)(kSets[i / 8], static_cast<int>(i % 8) + 1);
    }
    return flags;
  }

  // Edits a copy and writes back only the flags that differ. Esc is not checked here, so changes
  // the grid leaves in the copy are stored even when it ends the form.
  void EditFlags(const FlagGrid& grid, FlagGetter get, FlagSetter set) {
    FlagValues flags = Flags(get);
    EditFlagGrid(context_, grid, flags, flow_);
    for (size_t i = 0; i < flags.size(); ++i) {
      const char setLetter = kSets[i / 8];
      const int flag = static_cast<int>(i % 8) + 1;
      if ((record_.*get)(setLetter, flag) != flags[i]) (record_.*set)(setLetter, flag, flags[i]);
    }
  }

  void EditGroup(const TextField& field, std::string_view allText,
                 uint16_t (ConstMessageConfig::*get)() const,
                 void (MessageConfig::*set)(uint16_t)) {
    // The unpadded text is kept for comparison, so an entry left as it was is not parsed again.
    const std::string shown = GroupEntryText((record_.*get)(), allText);
    std::string entry = shown;
    EditText(context_, field, entry, flow_);
    // Unlike the flags, an entry left with Esc is dropped and the stored value stays.
    if (!flow_.escaped && entry != shown) {
      const uint16_t value = ParseGroupEntry(entry);
      if (value != (record_.*get)()) (record_.*set)(value);
    }
    // Redraws from the record, not from the typed text: after "300" the field shows the special
    // text, after "7" the padded "  7".
    DrawText(context_, field, GroupFieldText((record_.*get)(), allText));
  }

  void EditSecLevelAction() {
    const int before = SecLevelChoiceIndex(record_.secLevelAction());
    int index = before;
    EditChoice(context_, kAlterSecLevelField, index, flow_);
    if (index == before) return;
    record_.setSecLevelAction(kSecLevelChoices[static_cast<size_t>(index)].letter);
    // Value and limit belong to the old action; a maximum for an increase would otherwise become
    // the minimum of a decrease.
    record_.setSecLevelValue(0);
    record_.setSecLevelLimit(0);
    DrawValueLines();
  }

  // Finds the line for the stored action letter, or null when the action takes no values; callers
  // must test for that.
  const ValueLine* ChosenLine() const {
    for (const ValueLine& line : kValueLines) {
      if (line.letter == record_.secLevelAction()) return &line;
    }
    return nullptr;
  }

  // Describes either number of a line. Ask for the limit only when limitColumn is nonzero, since 0
  // marks a line without one.
  static NumberField ValueField(const ValueLine& line, bool limit) {
    return Number(limit ? line.limitColumn : line.valueColumn, line.row, 5, 65535, {8, line.topic});
  }

  void EditSecLevelValues() {
    const ValueLine* line = ChosenLine();
    if (line == nullptr) return;  // no action: nothing to enter
    EditStoredNumber(ValueField(*line, false), &MessageConfig::secLevelValue,
                     &MessageConfig::setSecLevelValue);
    // "Change" has one number and ends here. Esc in the first number also skips the second, so the
    // form closes without opening another field.
    if (line->limitColumn == 0 || flow_.escaped) return;
    EditStoredNumber(ValueField(*line, true), &MessageConfig::secLevelLimit,
                     &MessageConfig::setSecLevelLimit);
  }

  EditorContext& context_;
  MessageConfig record_;
  // Whether the counter switch is part of the form; labels, values and the last step all depend on
  // it.
  bool resetCounters_;
  // Shared by all field editors of the run; once `escaped` is set, Run ends.
  FieldFlow flow_;
};

}  // namespace

// Returns once Esc has been pressed and reports no result, so a caller cannot tell from it whether
// anything changed.
void RunConditionsDialog(EditorContext& context, MessageConfig& record, bool resetCounters) {
  ConditionsDialog(context, record, resetCounters).Run();
}

}  // namespace kivo::editor
