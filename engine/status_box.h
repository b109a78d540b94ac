// The screen's status box: the step under way (Action, row 5, yellow) and its outcome
// (Result, row 6, light green), drawn into the engine's text screen.
#pragma once

#include <string_view>

namespace kivo {

class TextScreen;

// The engine's screen model. It is drawn on the terminal only when standard output is one.
TextScreen& EngineScreen();
// Puts the model on the terminal, when there is one.
void FlushEngineScreen();

void DrawStatusBox();
void ShowAction(std::string_view text);
void ShowResult(std::string_view text);

}  // namespace kivo
