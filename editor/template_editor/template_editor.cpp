#include "editor/template_editor/template_editor.h"

namespace kivo::editor {

// Placeholder until the editor itself lands: leaves the file alone.
std::string EditTemplate(EditorContext&, const std::string& dosPath, TemplateSide) {
  return dosPath;
}

}  // namespace kivo::editor
