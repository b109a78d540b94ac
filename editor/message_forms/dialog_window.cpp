/*
 * Ties a framed, titled window to the lifetime of an object: the constructor opens it, the
 * destructor pops it.
 */
#include "editor/message_forms/dialog_window.h"

namespace kivo::editor {

DialogWindow::DialogWindow(EditorContext& context, WindowRect corners, std::string_view title,
                           uint8_t titleAttribute)
    : context_(context) {
  context_.windows.Open(FrameLeftOfShadow(corners), kMessageFormColours.frame,
                        kMessageFormColours.text);
  context_.windows.WriteAt(5, 1, title, titleAttribute);
  context_.screen.SetCursorVisible(false);
}

// Pop names no window, so one opened over this dialog must be closed before it goes out of scope.
DialogWindow::~DialogWindow() { context_.windows.Pop(); }

void DialogWindow::Write(int column, int row, std::string_view text, uint8_t attribute) const {
  context_.windows.WriteAt(column, row, text, attribute);
}

}  // namespace kivo::editor
