// The Default message configuration form: the message areas KIVO posts sysop and user
// messages to when a message names no area of its own (defaultSysopArea and defaultUserArea of
// SystemSetup). Four steps, round and round until Esc: the sysop area type, the sysop area, the
// user area type, the user area; the type switch and the area field are those of the message
// forms (editor/ui/area_field.h).
#pragma once

#include "common/kivo_config.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Runs the form on the SystemSetup of `config` until Esc.
void RunDefaultMessageForm(EditorContext& context, KivoConfig& config);

}  // namespace kivo::editor
