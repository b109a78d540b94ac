// The engine's screen: a text screen model with the banner and the status box, the step under
// way (Action, row 5, yellow) and its outcome (Result, row 6, light green).
//
// The model is drawn on the terminal only when standard output is one, and then left standing
// when the run ends. Otherwise no escape code is written: at the end of the run the screen's
// text goes to standard output as plain lines. For diagnosis and tests, the environment
// variable KIVO_SCREEN_DUMP may name a file into which the end of the run writes the screen:
// 25 lines of code page 437 text (trailing blanks removed), then 25 lines of attributes, two
// upper-case hexadecimal digits a cell, each line ended by a line feed.
#pragma once

#include <string_view>

namespace kivo {

class TextScreen;

// The engine's screen model.
TextScreen& EngineScreen();
// Whether a person can see the screen: standard output is a terminal, on which the model is
// drawn. Otherwise reports that matter also go to standard error, and no pause waits for a
// reader.
bool ScreenIsWatched();
// Puts the model on the terminal, when there is one.
void FlushEngineScreen();
// Ends the screen's part of the run: flushes the model and leaves the terminal usable below
// it, or writes the text to standard output; writes the KIVO_SCREEN_DUMP file. Errors are
// ignored: a screen that cannot be shown must not change the run's outcome.
void FinishEngineScreen();

// The banner: light grey on black, the screen cleared, the program and version on row 3.
void ShowBanner();
// The Action and Result rows with empty texts.
void DrawStatusBox();
// Texts longer than the row (68 characters from column 13) are cut at its end.
void ShowAction(std::string_view text);
void ShowResult(std::string_view text);

}  // namespace kivo
