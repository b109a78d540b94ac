// The warning windows of the message forms.
#pragma once

#include <chrono>

#include "editor/ui/editor_context.h"

namespace kivo::editor {

// How long the activation warning stays before it closes by itself.
inline constexpr std::chrono::seconds kActivationWarningTime{6};

// "Before you can ACTIVATE a message ..." in the window (16,8)-(66,18); closes by itself after
// kActivationWarningTime, waited through the context's clock.
void ShowActivationWarning(EditorContext& context);

// "File not found!!!" in the window (21,8)-(56,16) until a key is pressed (the key is used up).
void ShowFileNotFound(EditorContext& context);

}  // namespace kivo::editor
