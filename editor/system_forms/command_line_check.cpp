/*
 * Turns a typed command line into the form in which it is stored, or refuses it. CheckCommandLine
 * has Split cut the text in two, looks up the program part, completes its name with the extension
 * found and joins the parameters on again. The parameters themselves are never examined.
 */
#include "editor/system_forms/command_line_check.h"

#include <array>

#include "editor/system_forms/setup_paths.h"
#include "platform/program_search.h"

namespace kivo::editor {

namespace {

constexpr size_t kCommandCapacity = 60;
// The editor tries a batch file first.
constexpr std::array<std::string_view, 3> kEditorExtensions = {".BAT", ".COM", ".EXE"};

struct SplitCommand {
  std::string_view program;
  std::string_view parameters;  // with the separator it was split at
  // False only for a split at "-" or "/", where the parameters bring no blank of their own.
  bool atBlank = true;
};

SplitCommand Split(std::string_view text) {
  size_t at = text.find(' ');
  bool atBlank = true;
  if (at == std::string_view::npos) {
    atBlank = false;
    at = text.find('-');
    if (at == std::string_view::npos) {
      at = text.find('/');
      // "/BIN/MAINT" or "C:/BIN/MAINT" is a path.
      if (at != std::string_view::npos && (at == 0 || text[at - 1] == ':')) {
        at = std::string_view::npos;
      }
    }
  }
  if (at == std::string_view::npos) return {text, {}, true};
  return {text.substr(0, at), text.substr(at), atBlank};
}

// Whether the last path component of `name` holds a ".".
bool HasExtension(std::string_view name) {
  // Only the last component counts, so the dot in "C:\A.B\MAINT" is not taken for an extension.
  const size_t separator = name.find_last_of("\\/");
  const std::string_view file =
      separator == std::string_view::npos ? name : name.substr(separator + 1);
  return file.find('.') != std::string_view::npos;
}

}  // namespace

std::optional<std::string> CheckCommandLine(std::string_view typed) {
  const SplitCommand split = Split(typed);
  // A text that starts with a blank or "-" has an empty program too, and skips the search.
  if (split.program.empty()) return std::string(typed.substr(0, kCommandCapacity));

  std::string program(split.program);
  if (program.back() == '.') program.pop_back();
  const std::optional<ProgramSearchHit> hit = SearchProgram(program, kEditorExtensions);
  if (!hit) return std::nullopt;
  if (!HasExtension(program)) program = UpperCasePath(program) + hit->extension;

  std::string command = program;
  // If MAINT is found as .EXE, "maint-a" becomes "MAINT.EXE -a".
  if (!split.parameters.empty() && !split.atBlank) command += ' ';
  command += split.parameters;
  // Cut last, so an added extension or blank can push the end of the parameters out.
  return command.substr(0, kCommandCapacity);
}

}  // namespace kivo::editor
