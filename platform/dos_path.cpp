#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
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

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool PassesThrough(std::string_view component) { return component == "." || component == ".."; }

// What FindEntry found: the name under which the entry exists, or empty when there is none;
// `listed` is false when the directory itself could not be read (it may be gone).
struct Entry {
  std::string name;
  bool listed = true;
};

// The name under which `name` exists in `dir`: the exact name when it exists, else the
// case-insensitive match (the smallest in byte order when several match, so the answer does
// not depend on the order of the directory listing). With `directoryOnly`, only directories
// count.
Entry FindEntry(const std::string& dir, std::string_view name, bool directoryOnly) {
  const std::string exact = Join(dir, name);
  if (directoryOnly ? IsDirectory(exact) : Exists(exact)) return {std::string(name)};

  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir.empty() ? "." : dir.c_str()), closedir);
  if (!listing) return {{}, false};
  std::string best;
  while (const dirent* entry = readdir(listing.get())) {
    std::string_view candidate(entry->d_name);
    if (!EqualsIgnoreCase(candidate, name)) continue;
    if (!best.empty() && candidate >= best) continue;
    if (directoryOnly && !IsDirectory(Join(dir, candidate))) continue;
    best = std::string(candidate);
  }
  return {best};
}

// A DOS path taken apart: the host directory it starts from ("" for the current directory,
// "/" for a host path, or a drive's mapped root) and its components.
struct SplitPath {
  std::string base;
  std::vector<std::string> components;
  uint16_t error = 0;
};

SplitPath Split(std::string_view dosPath) {
  SplitPath split;
  // An embedded NUL would silently cut the path short at the system call.
  if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) {
    split.error = dos::kPathNotFound;
    return split;
  }
  std::string text(dosPath);
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string_view rest(text);
  if (text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':') {
    split.base = DriveRoot(text[0]);
    if (split.base.empty()) split.error = dos::kInvalidDrive;
    rest.remove_prefix(2);
  } else if (text[0] == '/') {
    split.base.assign(1, '/');
  }
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('/'), rest.size());
    if (end > 0) split.components.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return split;
}

// The directories resolved so far in this process: from the host directory a path starts at
// and the components as given, to the host directory they name. Only paths from a fixed start
// (a drive's root or the host's root) are kept: a relative path depends on the current
// directory, which the cache cannot watch. An entry is trusted until a lookup through it finds
// the directory no longer there; the whole cache is then dropped, since any entry may lie on
// the same vanished or renamed path.
class DirectoryCache {
 public:
  static DirectoryCache& Instance() {
    static DirectoryCache cache;
    return cache;
  }

  static std::string Key(const std::string& base, const std::vector<std::string>& components,
                         size_t count) {
    std::string key = base;
    for (size_t i = 0; i < count; ++i) {
      key += '\0';
      key += components[i];
    }
    return key;
  }

  const std::string* Find(const std::string& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
  }
  void Remember(std::string key, const std::string& directory) {
    // A run touches a handful of directories; a bound keeps a long-lived process from growing
    // the table without end.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_.insert_or_assign(std::move(key), directory);
  }
  void Clear() { entries_.clear(); }

 private:
  static constexpr size_t kMaxEntries = 1024;
  std::unordered_map<std::string, std::string> entries_;
};

// What ResolveDirectory found: the host directory, or error 3 when a component is missing.
// `cached` tells whether the answer rests on the cache; `stale` that a lookup below a directory
// taken from the cache could not read that directory (it may be gone).
struct Directory {
  HostPath host;
  bool cached = false;
  bool stale = false;
};

// The host directory named by the first `count` components below `split.base`, each found by
// its exact name or case-insensitively. With `useCache`, directories resolved before are taken
// from the cache and new ones are added to it.
Directory ResolveDirectory(const SplitPath& split, size_t count, bool useCache) {
  Directory out;
  DirectoryCache& cache = DirectoryCache::Instance();
  const bool cacheable = useCache && !split.base.empty();
  size_t from = 0;
  std::string path = split.base;
  if (cacheable) {
    // The longest prefix resolved before, if any.
    for (size_t k = count + 1; k-- > 0;) {
      const std::string* known = cache.Find(DirectoryCache::Key(split.base, split.components, k));
      if (known != nullptr) {
        path = *known;
        from = k;
        out.cached = true;
        break;
      }
    }
  }
  if (!out.cached && !path.empty()) {
    if (!IsDirectory(path)) {
      out.host.error = dos::kPathNotFound;
      return out;
    }
    if (cacheable) cache.Remember(DirectoryCache::Key(split.base, split.components, 0), path);
  }
  for (size_t i = from; i < count; ++i) {
    const std::string& given = split.components[i];
    std::string name = given;
    if (!PassesThrough(given)) {
      const Entry entry = FindEntry(path, given, /*directoryOnly=*/true);
      if (entry.name.empty()) {
        out.stale = out.cached && !entry.listed;
        out.host.error = dos::kPathNotFound;
        return out;
      }
      name = entry.name;
    }
    path = Join(path, name);
    if (cacheable) cache.Remember(DirectoryCache::Key(split.base, split.components, i + 1), path);
  }
  out.host.path = std::move(path);
  return out;
}

// ResolveDosPath's work, with or without the cache; `stale` as for ResolveDirectory, the last
// component included.
HostPath Resolve(const SplitPath& split, bool useCache, bool& stale) {
  stale = false;
  if (split.components.empty()) return {split.base.empty() ? "." : split.base, 0};
  const Directory dir = ResolveDirectory(split, split.components.size() - 1, useCache);
  stale = dir.stale;
  if (dir.host.error != 0) return dir.host;
  const std::string& last = split.components.back();
  if (PassesThrough(last)) return {Join(dir.host.path, last), 0};
  const Entry entry = FindEntry(dir.host.path, last, /*directoryOnly=*/false);
  if (!entry.listed && dir.cached) {
    stale = true;
    return {{}, dos::kPathNotFound};
  }
  // A file still to be created keeps the case it was given.
  return {Join(dir.host.path, entry.name.empty() ? std::string_view(last) : entry.name), 0};
}

// Resolve through the cache; when that finds a directory of the cache gone, the cache is
// dropped and every component looked up afresh.
HostPath ResolveRenewingCache(const SplitPath& split) {
  bool stale = false;
  HostPath host = Resolve(split, /*useCache=*/true, stale);
  if (!stale) return host;
  DirectoryCache::Instance().Clear();
  return Resolve(split, /*useCache=*/false, stale);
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
  const SplitPath split = Split(dosPath);
  if (split.error != 0) return {{}, split.error};
  return ResolveRenewingCache(split);
}

HostPath QuickDosPath(std::string_view dosPath) {
  const SplitPath split = Split(dosPath);
  if (split.error != 0) return {{}, split.error};
  if (split.components.empty()) return {split.base.empty() ? "." : split.base, 0};
  Directory dir = ResolveDirectory(split, split.components.size() - 1, /*useCache=*/true);
  if (dir.stale) {
    DirectoryCache::Instance().Clear();
    dir = ResolveDirectory(split, split.components.size() - 1, /*useCache=*/false);
  }
  if (dir.host.error != 0) return dir.host;
  return {Join(dir.host.path, split.components.back()), 0};
}

void ForgetResolvedDirectories() { DirectoryCache::Instance().Clear(); }

}  // namespace kivo
