/*
 * Loads the terminal's description beside the current one, looks up its cursor-addressing string,
 * then frees it and makes the previous terminal current again.
 */
#include "editor/terminal/terminal_check.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace kivo::editor {

std::optional<std::string> TerminalTypeProblem(const std::string& type, int fd) {
  int error = 0;
  TERMINAL* previous = cur_term;
  // With an error pointer given, setupterm returns on an unknown type instead of printing a
  // message and ending the program.
  if (setupterm(type.empty() ? nullptr : type.c_str(), fd, &error) != OK) {
    return std::string("the terminal type is unknown; set TERM to the terminal's type");
  }
  const char* cursorAddress = tigetstr("cup");
  const bool placesCursor =
      cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  set_curterm(previous);
  if (!placesCursor) {
    return std::string(
        "the terminal cannot place its cursor; kivocfg needs a full-screen terminal (check "
        "TERM)");
  }
  return std::nullopt;
}

}  // namespace kivo::editor
