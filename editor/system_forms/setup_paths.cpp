/*
 * Sorts typed paths into drive, host and relative names and builds new ones from them. The prefix
 * alone decides the form, and the disk is not consulted for it. CurrentDirectoryName does the
 * reverse of the drive mapping: it looks for the mapped root that contains the host's current
 * directory.
 */
#include "editor/system_forms/setup_paths.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/text_utils.h"
#include "platform/dos_path.h"

namespace kivo::editor {

namespace {

namespace fs = std::filesystem;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// `directory` lexically inside `root` (or equal to it): the components below the root, else
// nothing.
std::optional<fs::path> BelowRoot(const fs::path& directory, const fs::path& root) {
  // The result is empty when no relative path exists, starts with ".." when `directory` lies
  // outside, and is "." when the two are equal.
  const fs::path relative = directory.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative;
}

}  // namespace

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

bool IsAbsolutePath(std::string_view path) {
  return StartsWithDrive(path) || (!path.empty() && path[0] == '/');
}

std::string UpperCasePath(std::string_view path) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  return UpperCase(path);
}

bool NamesUnmappedDrive(std::string_view path) {
  return StartsWithDrive(path) && DriveRoot(path[0]).empty();
}

std::string CurrentDirectoryName() {
  std::error_code error;
  const fs::path cwd = fs::current_path(error);
  // Without a readable current directory, relative names still get a usable base.
  if (error) return ".";
  char bestLetter = 0;
  fs::path bestRelative;
  size_t bestRootLength = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string mapped = DriveRoot(letter);
    if (mapped.empty()) continue;
    // BelowRoot compares names only, so links and ".." in the mapping must be resolved first.
    const fs::path root = fs::weakly_canonical(mapped, error);
    if (error) continue;
    const std::optional<fs::path> relative = BelowRoot(cwd, root);
    if (!relative) continue;
    // With C: on /srv and D: on /srv/ra, the directory /srv/ra/txt becomes "D:\TXT", because the
    // longer root wins. Two letters with the same root keep the earlier one.
    if (bestLetter != 0 && root.native().size() <= bestRootLength) continue;
    bestLetter = letter;
    bestRelative = *relative;
    bestRootLength = root.native().size();
  }
  if (bestLetter == 0) return cwd.string();
  std::string name{bestLetter, ':'};
  for (const fs::path& component : bestRelative) {
    // The root itself comes as ".", which leaves just "C:".
    if (component == ".") continue;
    name += '\\';
    name += UpperCase(component.string());
  }
  return name;
}

std::string JoinDirectory(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  const char separator = !joined.empty() && joined[0] == '/' ? '/' : '\\';
  // "C:" and "TXT" give "C:\TXT"; a directory that already ends in a separator gets no second one.
  if (joined.empty() || !IsSeparator(joined.back())) joined += separator;
  joined += name;
  return joined;
}

std::string WithoutTrailingSeparators(std::string_view path) {
  while (!path.empty() && IsSeparator(path.back())) {
    // The host's root stays: "/" is a directory of its own.
    if (path == "/") break;
    path.remove_suffix(1);
  }
  return std::string(path);
}

}  // namespace kivo::editor
