/*
 * Decides which field of a message form gets the cursor next. OrdinarySteps gives the fixed order
 * of a variant, and FormStepper walks it in a circle, passing over steps that its applies callback
 * turns down. F3 and F5 arrive as the form state and cause a detour of one step, after which the
 * walk resumes at the step it left.
 */
#include "editor/message_forms/form_steps.h"

#include <algorithm>
#include <array>

#include "editor/ui/line_field.h"

namespace kivo::editor {

namespace {

using S = FormStep;

constexpr std::array kFullSteps{
    S::kSysopActive, S::kSysopAreaType, S::kSysopMsgType, S::kSysopTemplate, S::kCoSysop,
    S::kSysopArea,   S::kUserActive,    S::kUserAreaType, S::kUserMsgType,   S::kUserTemplate,
    S::kFileAttach,  S::kUserArea,      S::kKindField,    S::kPostTo,        S::kSubject,
};
constexpr std::array kUserOnlySteps{
    S::kUserActive, S::kUserAreaType, S::kUserMsgType, S::kUserTemplate,
    S::kFileAttach, S::kUserArea,     S::kSubject,
};
constexpr std::array kDailySteps{
    S::kSysopActive,   S::kSysopAreaType, S::kSysopMsgType,
    S::kSysopTemplate, S::kCoSysop,       S::kSysopArea,
};
constexpr std::array kWeeklySteps{
    S::kSysopActive, S::kSysopAreaType, S::kSysopMsgType, S::kSysopTemplate,
    S::kCoSysop,     S::kSysopArea,     S::kDayOfWeek,
};

}  // namespace

std::span<const FormStep> OrdinarySteps(FormVariant variant) {
  switch (variant) {
    case FormVariant::kFull:
      return kFullSteps;
    case FormVariant::kUserOnly:
      return kUserOnlySteps;
    case FormVariant::kDailyReport:
      return kDailySteps;
    case FormVariant::kWeeklyReport:
      return kWeeklySteps;
  }
  return kFullSteps;
}

bool IsSysopStep(FormStep step) {
  switch (step) {
    case S::kSysopActive:
    case S::kSysopAreaType:
    case S::kSysopMsgType:
    case S::kSysopTemplate:
    case S::kCoSysop:
    case S::kSysopArea:
    // The day of the week occurs in the weekly report alone, which has no user part, so it counts
    // as a sysop step.
    case S::kDayOfWeek:
      return true;
    default:
      return false;
  }
}

FormStepper::FormStepper(FormVariant variant, std::function<bool(FormStep)> applies)
    : hasConditions_(variant == FormVariant::kFull || variant == FormVariant::kUserOnly),
      applies_(std::move(applies)) {
  const std::span<const FormStep> steps = OrdinarySteps(variant);
  steps_.assign(steps.begin(), steps.end());
  current_ = previous_ = steps_.front();
}

void FormStepper::Advance(char& state) {
  // The way back neither reads nor changes the state, so detours do not nest and previous_ still
  // names an ordinary step.
  if (current_ == S::kConditions || current_ == S::kTemplate) {
    current_ = previous_;
    return;
  }
  if (state == kFormConditions) {
    state = kFormNormal;
    if (!hasConditions_) return;  // the step is repeated
    previous_ = current_;
    current_ = S::kConditions;
    return;
  }
  if (state == kFormTemplate) {
    state = kFormNormal;
    previous_ = current_;
    current_ = S::kTemplate;
    return;
  }
  size_t at =
      static_cast<size_t>(std::find(steps_.begin(), steps_.end(), current_) - steps_.begin());
  // Index 0 ends the loop without asking applies_, so it stops even when no step applies. From the
  // kind field at 12, a Post to that does not apply leads to the subject at 14; from there (14 +
  // 1) % 15 gives 0, the first step.
  do {
    at = (at + 1) % steps_.size();
  } while (at != 0 && !applies_(steps_[at]));
  current_ = steps_[at];
}

}  // namespace kivo::editor
