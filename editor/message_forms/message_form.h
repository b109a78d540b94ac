// The message forms: one form of one message slot (or of one of the two reports), run as a
// step machine over its fields until a field is left with Esc.
//
// The form edits a working record (see working_message.h); when it ends the record goes back
// into `config`. The carrier-drop door feature and door strings, which all ten carrier-drop
// messages share, are edited in `config` directly. The caller writes `config` to KIVO.$$$.
#pragma once

#include <functional>
#include <string>

#include "common/kivo_config.h"
#include "editor/template_editor/template_editor.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Edits the template at a DOS path and answers the DOS path it was last loaded or saved under.
using TemplateEditorFunction =
    std::function<std::string(EditorContext&, const std::string&, TemplateSide)>;

// What a form needs from its module.
struct FormEnvironment {
  // The template directory check of the pull-down's opening: an Active switch cannot be left on.
  bool templateDirMissing = false;
  // F5's template editor; EditTemplate when empty.
  TemplateEditorFunction editTemplate;
};

// The form of message `slot` (1..10) of a kind with ten slots.
void RunMessageForm(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
                    ConfigKind kind, int slot);

// The form of the daily or the weekly report.
void RunReportForm(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
                   ConfigKind kind);

}  // namespace kivo::editor
