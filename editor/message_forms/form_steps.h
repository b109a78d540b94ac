// The step machines of the message forms: which field has the cursor and which comes next.
//
// A form runs its ordinary steps in order and, after the last, starts again at the first. A
// step left with the form state 'C' (F3) goes to the Conditions/Actions step, one left with 'E'
// (F5) to the template step; the step left is remembered and the form returns to it after the
// jump, and the state goes back to 'X'. A form without Conditions/Actions (a report) repeats
// the step on F3. Steps that do not apply to the record as it stands are passed over.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace kivo::editor {

enum class FormStep {
  kSysopActive,
  kSysopAreaType,
  kSysopMsgType,
  kSysopTemplate,
  kCoSysop,
  kSysopArea,
  kUserActive,
  kUserAreaType,
  kUserMsgType,
  kUserTemplate,
  kFileAttach,
  kUserArea,
  kKindField,
  kPostTo,
  kSubject,
  kDayOfWeek,
  kConditions,  // reached with F3 only
  kTemplate,    // reached with F5 only
};

enum class FormVariant { kFull, kUserOnly, kDailyReport, kWeeklyReport };

// The ordinary steps of a variant, in order.
std::span<const FormStep> OrdinarySteps(FormVariant variant);

// Whether a step edits the sysop part (whose template F5 then opens).
bool IsSysopStep(FormStep step);

class FormStepper {
 public:
  // `applies` tells whether an ordinary step is to be run now; the first step always is.
  FormStepper(FormVariant variant, std::function<bool(FormStep)> applies);

  FormStep current() const { return current_; }
  // The step left before the jump to the Conditions/Actions or the template step.
  FormStep previous() const { return previous_; }

  // Moves on after the current step was left with `state`, which is reset to 'X' after a jump.
  void Advance(char& state);

 private:
  std::vector<FormStep> steps_;
  bool hasConditions_;
  std::function<bool(FormStep)> applies_;
  FormStep current_;
  FormStep previous_;
};

}  // namespace kivo::editor
