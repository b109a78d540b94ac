// The window of a message form dialog: a framed window over the form with its title at (5,1).
// It is given by its corners, whose right column is the shadow's (FrameLeftOfShadow).
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/ui/editor_context.h"
#include "editor/ui/form_colours.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

class DialogWindow {
 public:
  DialogWindow(EditorContext& context, WindowRect corners, std::string_view title,
               uint8_t titleAttribute = kMessageFormColours.title);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  void Write(int column, int row, std::string_view text,
             uint8_t attribute = kMessageFormColours.text) const;

 private:
  EditorContext& context_;
};

// The origin line a mail dialog puts in place of an empty one.
inline constexpr std::string_view kDefaultOrigin = "Default origin line!";

}  // namespace kivo::editor
