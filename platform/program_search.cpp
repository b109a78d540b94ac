#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/dos_path.h"
#include "platform/environment.h"

namespace kivo {

namespace {

// The longest program path a DOS buffer takes.
constexpr size_t kMaxProgramPath = 79;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A program name taken apart: the directory as written (with its trailing separator, or a
// drive "X:" alone), the file name and its extension with the dot.
struct NameParts {
  std::string directory;
  std::string file;
  std::string extension;
};

NameParts SplitProgramName(std::string_view name) {
  NameParts parts;
  std::string_view rest = name;
  const size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) {
    parts.directory = std::string(name.substr(0, separator + 1));
    rest = name.substr(separator + 1);
  } else if (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':') {
    parts.directory = std::string(name.substr(0, 2));
    rest = name.substr(2);
  }
  const size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = std::string(rest.substr(dot));
    rest = rest.substr(0, dot);
  }
  parts.file = std::string(rest);
  return parts;
}

bool IsDriveOnly(std::string_view directory) {
  return directory.size() == 2 && IsLetter(directory[0]) && directory[1] == ':';
}

// A PATH value in DOS style separates its entries with ";", and its ":" follow drive letters:
// it holds a ";" or a backslash, or starts with a drive. Any other value is the host's style,
// separated with ":".
bool IsDosStylePath(std::string_view value) {
  return value.find_first_of(";\\") != std::string_view::npos ||
         (value.size() >= 2 && IsLetter(value[0]) && value[1] == ':');
}

// `directory` (as written; empty for the current directory) and `file` joined in DOS form,
// every doubled backslash reduced to one.
std::string DosJoin(std::string_view directory, std::string_view file) {
  std::string joined(directory);
  if (!joined.empty() && !IsSeparator(joined.back()) && joined.back() != ':') joined += '\\';
  joined += file;
  std::string reduced;
  for (char c : joined) {
    if (c == '\\' && !reduced.empty() && reduced.back() == '\\') continue;
    reduced += c;
  }
  return reduced;
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutable(const std::string& hostPath) { return access(hostPath.c_str(), X_OK) == 0; }

// The host path of `file` in `directory`, when it is there as a regular file (and, with
// `executableOnly`, executable).
std::optional<std::string> Probe(std::string_view directory, std::string_view file,
                                 bool executableOnly) {
  const std::string dosPath = DosJoin(directory, file);
  if (dosPath.size() > kMaxProgramPath) return std::nullopt;
  const HostPath host = ResolveDosPath(dosPath);
  if (host.error != 0 || !IsRegularFile(host.path)) return std::nullopt;
  if (executableOnly && !IsExecutable(host.path)) return std::nullopt;
  // Absolute, so that a shell given the path does not look it up along PATH instead.
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(host.path, ignored);
  return absolute.empty() ? host.path : absolute.string();
}

}  // namespace

std::vector<std::string> PathDirectories() {
  std::vector<std::string> directories;
  const std::optional<std::string> path = GetEnv("PATH");
  if (!path) return directories;
  const char separator = IsDosStylePath(*path) ? ';' : ':';
  std::string_view rest(*path);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(separator), rest.size());
    if (end > 0) directories.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return directories;
}

std::optional<ProgramSearchHit> SearchProgram(std::string_view name,
                                              std::span<const std::string_view> extensions) {
  if (name.empty()) return std::nullopt;
  const NameParts parts = SplitProgramName(name);
  if (parts.file.empty() && parts.extension.empty()) return std::nullopt;

  std::vector<std::string> directories{parts.directory};
  if (parts.directory.empty() || IsDriveOnly(parts.directory)) {
    const std::vector<std::string> path = PathDirectories();
    directories.insert(directories.end(), path.begin(), path.end());
  }
  for (const std::string& directory : directories) {
    if (!parts.extension.empty()) {
      if (auto hit = Probe(directory, parts.file + parts.extension, false)) {
        return ProgramSearchHit{*hit, parts.extension};
      }
      continue;
    }
    for (std::string_view extension : extensions) {
      if (auto hit = Probe(directory, parts.file + std::string(extension), false)) {
        return ProgramSearchHit{*hit, std::string(extension)};
      }
    }
    if (auto hit = Probe(directory, parts.file, true)) return ProgramSearchHit{*hit, ""};
  }
  return std::nullopt;
}

}  // namespace kivo
