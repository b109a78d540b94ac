/*
 * Strips the trailing separators from a template path, then asks the file layer whether a
 * directory of that name exists.
 */
#include "editor/message_forms/template_directory.h"

#include "platform/shared_file.h"

namespace kivo::editor {

bool TemplateDirectoryMissing(std::string_view templateDir) {
  while (!templateDir.empty() && (templateDir.back() == '\\' || templateDir.back() == '/')) {
    templateDir.remove_suffix(1);
  }
  // "/" shrinks to nothing and counts as missing, while "C:\" shrinks to "C:" and is still looked
  // up.
  if (templateDir.size() <= 1) return true;
  return !DirectoryExists(templateDir);
}

}  // namespace kivo::editor
