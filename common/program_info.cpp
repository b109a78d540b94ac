/*
 * Appends the product version and BuildId() to a copy of the program name.
 */
#include "common/program_info.h"

namespace kivo {

std::string VersionText(std::string_view program) {
  std::string text(program);
  text += " (";
  text += kProductVersion;
  text += "), ";
  text += BuildId();
  text += '\n';
  return text;
}

}  // namespace kivo
