// The external program form: one scheduled external program (an ExternalConfig of block 3)
// of the regular, monthly or yearly group.
//
// Three steps, round and round until Esc in the first or the third:
// 1. Active: Space toggles the mark; Enter or Tab go on; Esc leaves the form; F1 shows help.
// 2. Command: a line of 60 characters, checked as command_line_check.h says; a command whose
//    program is found nowhere shows "File not found!!!" until a key is pressed and is edited
//    again. Esc restores the command as it was when the step began and goes on to step 3.
// 3. The schedule: regular, the frequency in days (0-999, three digits); monthly, the day of
//    the month (a value above 31 shows "Day must be 1-31!" until a key and is asked again);
//    yearly, the month (above 12: "Month must be 1-12!") and then the day. An empty entry
//    is 0. Numbers are shown with leading zeros.
#pragma once

#include "common/kivo_config.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

enum class ExternalKind { kRegular, kMonthly, kYearly };

// The program `number` (1..10) of the `kind` group of `config`.
ExternalConfig ExternalProgram(KivoConfig& config, ExternalKind kind, int number);

// Runs the form on program `number` (1..10) of the `kind` group of `config` until Esc.
void RunExternalProgramForm(EditorContext& context, KivoConfig& config, ExternalKind kind,
                            int number);

}  // namespace kivo::editor
