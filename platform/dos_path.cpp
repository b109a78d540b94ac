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

std::string DriveRoot(char letter) {
  if (!IsAsciiLetter(letter)) return {};
  const std::optional<std::string> map = GetEnv("KIVO_DRIVES");
  if (!map) return {};
  // Entries "X=directory" separated by ';'; the first entry for a letter counts.
  std::string_view rest(*map);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(';'), rest.size());
    std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (entry.size() < 3 || entry[1] != '=' || AsciiLower(entry[0]) != AsciiLower(letter)) {
      continue;
    }
    std::string root(entry.substr(2));
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
  }
  return {};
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
