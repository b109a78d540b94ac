#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dos_error.h"
#include "platform/environment.h"

namespace kivo {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// DOS names compare case-insensitively in ASCII; bytes above 0x7F compare as they are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The name under which `name` exists in `dir`: the exact name when it exists, else the
// case-insensitive match (the smallest in byte order when several match, so the answer does
// not depend on the order of the directory listing). With `directoryOnly`, only directories
// count. Empty when there is none.
std::string FindEntry(const std::string& dir, const std::string& name, bool directoryOnly) {
  const std::string exact = Join(dir, name);
  if (directoryOnly ? IsDirectory(exact) : Exists(exact)) return name;

  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir.empty() ? "." : dir.c_str()), closedir);
  if (!listing) return {};
  std::string best;
  while (const dirent* entry = readdir(listing.get())) {
    std::string_view candidate(entry->d_name);
    if (!EqualsIgnoreCase(candidate, name)) continue;
    if (!best.empty() && candidate >= best) continue;
    if (directoryOnly && !IsDirectory(Join(dir, std::string(candidate)))) continue;
    best = std::string(candidate);
  }
  return best;
}

}  // namespace

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct DriveEntry {
  char letter = 0;  // 0 when the entry cannot be understood
  std::string root;
};

// One entry "X=directory" of KIVO_DRIVES, blanks around the letter and the directory allowed.
DriveEntry ParseDriveEntry(std::string_view entry) {
  const size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return {};
  const std::string_view letter = TrimBlanks(entry.substr(0, equals));
  const std::string_view directory = TrimBlanks(entry.substr(equals + 1));
  if (letter.size() != 1 || !IsAsciiLetter(letter[0]) || directory.empty()) return {};
  std::string root(directory);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return {letter[0], root};
}

// Calls `visit` for each entry of KIVO_DRIVES, separated by ';'; blank entries are skipped.
template <class Visit>
void ForEachDriveEntry(std::string_view map, Visit visit) {
  while (!map.empty()) {
    const size_t end = std::min(map.find(';'), map.size());
    const std::string_view entry = map.substr(0, end);
    map.remove_prefix(std::min(end + 1, map.size()));
    if (!TrimBlanks(entry).empty()) visit(entry);
  }
}

}  // namespace

std::string DriveRoot(char letter) {
  if (!IsAsciiLetter(letter)) return {};
  const std::optional<std::string> map = GetEnv("KIVO_DRIVES");
  if (!map) return {};
  // The first entry for a letter counts.
  std::string root;
  ForEachDriveEntry(*map, [&](std::string_view text) {
    const DriveEntry entry = ParseDriveEntry(text);
    if (root.empty() && entry.letter != 0 && AsciiLower(entry.letter) == AsciiLower(letter)) {
      root = entry.root;
    }
  });
  return root;
}

std::string DriveMappingProblem() {
  const std::optional<std::string> map = GetEnv("KIVO_DRIVES");
  if (!map) return {};
  std::string problems;
  ForEachDriveEntry(*map, [&](std::string_view text) {
    const DriveEntry entry = ParseDriveEntry(text);
    std::string problem;
    if (entry.letter == 0) {
      problem = "\"" + std::string(TrimBlanks(text)) + "\" is not of the form X=/directory";
    } else if (!IsDirectory(entry.root)) {
      problem = "drive " + std::string(1, entry.letter) + ": " + entry.root + " is no directory";
    }
    if (problem.empty()) return;
    problems += problems.empty() ? "" : "; ";
    problems += problem;
  });
  if (problems.empty()) return {};
  return "KIVO_DRIVES=\"" + *map + "\": " + problems;
}

HostPath ResolveDosPath(std::string_view dosPath) {
  // An embedded NUL would silently cut the path short at the system call.
  if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) {
    return {{}, dos::kPathNotFound};
  }
  std::string text(dosPath);
  std::replace(text.begin(), text.end(), '\\', '/');

  std::string path;  // the host path built so far; empty means the current directory
  std::string_view rest(text);
  if (text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':') {
    path = DriveRoot(text[0]);
    if (path.empty()) return {{}, dos::kInvalidDrive};
    rest.remove_prefix(2);
  } else if (text[0] == '/') {
    path.assign(1, '/');
  }

  std::vector<std::string> components;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('/'), rest.size());
    if (end > 0) components.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (components.empty()) return {path.empty() ? "." : path, 0};
  if (!path.empty() && !IsDirectory(path)) return {{}, dos::kPathNotFound};

  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& given = components[i];
    const bool last = i + 1 == components.size();
    std::string name = given;
    if (given != "." && given != "..") {
      name = FindEntry(path, given, /*directoryOnly=*/!last);
      if (name.empty()) {
        if (!last) return {{}, dos::kPathNotFound};
        name = given;  // a file still to be created keeps the case it was given
      }
    }
    path = Join(path, name);
  }
  return {path, 0};
}

}  // namespace kivo
