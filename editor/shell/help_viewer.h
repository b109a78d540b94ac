// The help viewer: KIVO.DOC on the whole screen from a topic line on.
//
// Row 1 names the viewer, rows 2-24 show 23 lines of the file in white on blue, row 25 the
// file's name, the free memory and "Line : " with the number of the top line (and " End of
// File" once the last line is on screen). Up and Down scroll by a line, PgUp and PgDn by 22,
// Home goes to the first line, End to the last page; the top line stays between 1 and the
// number of lines - 22. Esc leaves, and the screen is as it was. Without a help file (none
// here, none installed) or with an empty one, Show does nothing visible.
#pragma once

#include <string>

#include "editor/shell/help_file.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

class HelpFileViewer : public HelpViewer {
 public:
  // `installedCopy` is the help file shown when the current directory has none.
  HelpFileViewer(TextScreen& screen, Keyboard& keyboard, WindowStack& windows,
                 std::string installedCopy = InstalledHelpFile())
      : screen_(screen),
        keyboard_(keyboard),
        windows_(windows),
        installedCopy_(std::move(installedCopy)) {}

  void Show(int topic) override;

 private:
  TextScreen& screen_;
  Keyboard& keyboard_;
  WindowStack& windows_;
  std::string installedCopy_;
};

}  // namespace kivo::editor
