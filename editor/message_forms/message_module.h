// What the Normal and the Midnight modules share: the pull-down of their kinds, the template
// directory check at each opening, the list of ten messages of a kind, and the writing of the
// module's blocks to KIVO.$$$ after each form and when the pull-down is left towards a
// neighbour or with Alt-X.
#pragma once

#include <span>

#include "common/message_kinds.h"
#include "editor/message_forms/message_form.h"
#include "editor/ui/menu.h"

namespace kivo::editor {

struct MessageModule {
  MenuSpec menu;
  std::span<const ConfigKind> kinds;  // one per menu item
};

// Runs the module: reads KIVO.$$$, checks the template directory, runs the pull-down, and
// answers how it was left. `editTemplate` replaces the template editor (tests); empty for
// EditTemplate.
MenuExit RunMessageModule(EditorContext& context, const MessageModule& module,
                          const TemplateEditorFunction& editTemplate);

// The list of ten messages of a kind; Enter opens a message's form and writes the module's
// blocks to KIVO.$$$ when the form ends.
void RunMessageList(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
                    ConfigKind kind);

}  // namespace kivo::editor
