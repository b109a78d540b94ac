// Key codes the editor uses beyond those every program shares (platform/keyboard.h), as the
// PC BIOS reports them.
#pragma once

#include "platform/keyboard.h"

namespace kivo::editor {

inline constexpr KeyCode kKeyAltEquals = 0x8300;  // Alt and "=": the menu bar's first item
inline constexpr KeyCode kKeyCtrlY = 0x1519;      // clears a field, deletes a template line

}  // namespace kivo::editor
