// The five pull-down modules the menu bar opens, items 2 to 6: System, Normal, Midnight,
// Externals, Reports. Each runs its pull-down (reading KIVO.$$$ on entry, writing it back as
// its folder's contract says) and answers how it was left.
#pragma once

#include <array>
#include <functional>

#include "editor/ui/editor_context.h"
#include "editor/ui/menu.h"

namespace kivo::editor {

using ModuleRunner = std::function<MenuExit(EditorContext&)>;

struct ShellModules {
  // System, Normal, Midnight, Externals, Reports.
  std::array<ModuleRunner, 5> runners;
};

// The editor's own modules.
ShellModules StandardModules();

}  // namespace kivo::editor
