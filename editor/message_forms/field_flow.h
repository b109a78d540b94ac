// How a field of a message form or dialog was left: the form state ('X', or 'C' after F3, 'E'
// after F5) and whether it was left with Esc.
//
// A form ends as soon as one of its fields is left with Esc. A dialog uses a flow of its own:
// Esc in one of its fields closes the dialog and returns to the form step that opened it.
#pragma once

#include "editor/ui/line_field.h"

namespace kivo::editor {

struct FieldFlow {
  char state = kFormNormal;
  bool escaped = false;
};

}  // namespace kivo::editor
