#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/dos_error.h"
#include "platform/environment.h"
#include "platform/file_system_kind.h"

namespace kivo {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

// DOS names compare case-insensitively in ASCII, bytes above 0x7F as they are: names that
// are equal so have the same folded form.
std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<int64_t>(t.tv_nsec);
}

// What tells one state of a directory from another: its identity and its times, which every
// entry made, removed or renamed in it moves.
struct DirectoryStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;

  bool operator==(const DirectoryStamp&) const = default;
};

std::optional<DirectoryStamp> StampOfDirectory(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return DirectoryStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                        Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// How far back a directory's modification time must lie, at the moment its listing is read,
// for the listing to be kept: a later change then gives the directory a time of its own,
// although the file system stores times in ticks (the kernel's clock tick, or two seconds on
// FAT). Only local file systems, whose times come from this machine's clock and whose stat
// sees every change at once, keep listings; on others (network and user-space file systems)
// the answer is none, and the directory is listed at every lookup.
std::optional<std::chrono::nanoseconds> SettlingTime(const std::string& dir) {
  switch (KindOfFileSystem(dir)) {
    case FileSystemKind::kLocal:
      return std::chrono::milliseconds(100);
    case FileSystemKind::kLocalFatTimes:
      return std::chrono::seconds(3);
    case FileSystemKind::kOther:
      break;
  }
  return std::nullopt;
}

// Now, by the kernel's own clock (the one file times come from): a clock faked for the process
// (libfaketime in the tests) has no relation to them. Zero when the call fails.
int64_t KernelNowNs() {
  timespec now{};
  if (syscall(SYS_clock_gettime, CLOCK_REALTIME, &now) != 0) return 0;
  return Nanoseconds(now);
}

// The names of a directory, by their case-folded form; the names of each form in byte order.
using Listing = std::unordered_map<std::string, std::vector<std::string>>;

// Reads the listing of `dir`; false when the directory cannot be read.
bool ReadListing(const std::string& dir, Listing& listing) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
  if (!stream) return false;
  while (const dirent* entry = readdir(stream.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    listing[FoldCase(name)].emplace_back(name);
  }
  for (auto& [folded, names] : listing) std::sort(names.begin(), names.end());
  return true;
}

// The listings of directories read before, each with the stamp the directory had then. A kept
// listing serves while one stat of the directory finds the same stamp, so that a lookup of a
// name that is not there (an export list that is often missing) lists the directory once, not
// at every lookup; an entry made, removed or renamed since changes the stamp, and the
// directory is listed afresh. A listing is only kept once the directory's time has settled
// (SettlingTime), else a change within the same tick of the file system's clock could leave
// the stamp as it was.
class ListingCache {
 public:
  static ListingCache& Instance() {
    static ListingCache cache;
    return cache;
  }

  // The listing of `dir` as it is now, or null when the directory cannot be read.
  const Listing* Current(const std::string& dir) {
    const std::optional<DirectoryStamp> stamp = StampOfDirectory(dir);
    if (!stamp) return nullptr;
    const auto found = kept_.find(dir);
    if (found != kept_.end() && found->second.stamp == *stamp) return &found->second.listing;
    const int64_t readAt = KernelNowNs();
    scratch_.clear();
    if (!ReadListing(dir, scratch_)) return nullptr;
    const std::optional<std::chrono::nanoseconds> settling = SettlingTime(dir);
    if (!settling || readAt == 0 || stamp->modifiedNs >= readAt - settling->count()) {
      if (found != kept_.end()) kept_.erase(found);
      return &scratch_;
    }
    // A run looks into a handful of directories; a bound keeps a long-lived process from
    // growing the table without end.
    if (found == kept_.end() && kept_.size() >= kMaxDirectories) kept_.clear();
    Kept& kept = kept_[dir];
    kept.stamp = *stamp;
    kept.listing = std::move(scratch_);
    scratch_ = Listing();
    return &kept.listing;
  }

  void Clear() { kept_.clear(); }

 private:
  static constexpr size_t kMaxDirectories = 64;
  struct Kept {
    DirectoryStamp stamp;
    Listing listing;
  };
  std::unordered_map<std::string, Kept> kept_;
  Listing scratch_;  // the listing last read and not kept
};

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

// The drive map of KIVO_DRIVES, parsed once for each value the variable takes: every lookup
// compares the variable's value with the one parsed (no copy of it), and only a changed value
// is parsed again, so that a program that sets the variable while it runs (a test) is served
// by the new map at its next lookup.
class DriveTable {
 public:
  static DriveTable& Instance() {
    static DriveTable table;
    return table;
  }

  // Brings the table up to the variable's value; true when the value differs from the one the
  // table was parsed from.
  bool Refresh() {
    const char* value = PeekEnv("KIVO_DRIVES");
    if (value == nullptr ? !set_ : set_ && value_ == value) return false;
    set_ = value != nullptr;
    value_ = set_ ? value : "";
    for (std::string& root : roots_) root.clear();
    // The first entry for a letter counts.
    ForEachDriveEntry(value_, [&](std::string_view text) {
      const DriveEntry entry = ParseDriveEntry(text);
      if (entry.letter == 0) return;
      std::string& root = roots_[static_cast<size_t>(AsciiLower(entry.letter) - 'a')];
      if (root.empty()) root = entry.root;
    });
    return true;
  }

  // The mapped root of a drive letter, or empty; as of the last Refresh.
  const std::string& Root(char letter) const {
    static const std::string none;
    if (!IsAsciiLetter(letter)) return none;
    return roots_[static_cast<size_t>(AsciiLower(letter) - 'a')];
  }

 private:
  bool set_ = false;
  std::string value_;  // the value parsed, when set_
  std::array<std::string, 26> roots_;
};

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

  const Listing* listing = ListingCache::Instance().Current(dir.empty() ? "." : dir);
  if (listing == nullptr) return {{}, false};
  const auto matches = listing->find(FoldCase(name));
  if (matches == listing->end()) return {};
  for (const std::string& candidate : matches->second) {
    if (!directoryOnly || IsDirectory(Join(dir, candidate))) return {candidate};
  }
  return {};
}

// A DOS path taken apart: the host directory it starts from ("" for the current directory,
// "/" for a host path, or a drive's mapped root) and its components.
struct SplitPath {
  std::string base;
  std::vector<std::string> components;
  uint16_t error = 0;
};

// Whether the path starts with a drive, "X:".
bool StartsWithDrive(std::string_view dosPath) {
  return dosPath.size() >= 2 && IsAsciiLetter(dosPath[0]) && dosPath[1] == ':';
}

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
  if (StartsWithDrive(text)) {
    split.base = DriveTable::Instance().Root(text[0]);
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
    if (entries_.size() >= kMaxEntries) Clear();
    entries_.insert_or_assign(std::move(key), directory);
  }
  void Clear() {
    entries_.clear();
    quickPaths_.clear();
  }

  // The quick paths (QuickDosPath) answered before, by the DOS path exactly as given: one that
  // starts at a drive or at the host's root, whose directory is kept here, or a bare name
  // relative to the current directory, which is its own quick path. They rest on the kept
  // directories and are dropped with them, and with every change of the drive map.
  const std::string* FindQuickPath(std::string_view dosPath) const {
    const auto found = quickPaths_.find(dosPath);
    return found == quickPaths_.end() ? nullptr : &found->second;
  }
  void RememberQuickPath(std::string_view dosPath, const std::string& hostPath) {
    if (quickPaths_.size() >= kMaxEntries) quickPaths_.clear();
    quickPaths_.emplace(std::string(dosPath), hostPath);
  }
  void ForgetQuickPaths() { quickPaths_.clear(); }

 private:
  static constexpr size_t kMaxEntries = 1024;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string> entries_;
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> quickPaths_;
};

// Brings the drive map up to KIVO_DRIVES as it is now; a changed map drops the quick paths,
// which were answered through the old one. Only a path that starts with a drive needs the map,
// and it is looked at before every lookup of one (a path without a drive does not depend on it).
void RefreshDrives() {
  if (DriveTable::Instance().Refresh()) DirectoryCache::Instance().ForgetQuickPaths();
}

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

std::string DriveRoot(char letter) {
  RefreshDrives();
  return DriveTable::Instance().Root(letter);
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
  if (StartsWithDrive(dosPath)) RefreshDrives();
  const SplitPath split = Split(dosPath);
  if (split.error != 0) return {{}, split.error};
  return ResolveRenewingCache(split);
}

HostPath QuickDosPath(std::string_view dosPath) {
  if (StartsWithDrive(dosPath)) RefreshDrives();
  DirectoryCache& cache = DirectoryCache::Instance();
  if (const std::string* known = cache.FindQuickPath(dosPath)) return {*known, 0};
  const SplitPath split = Split(dosPath);
  if (split.error != 0) return {{}, split.error};
  if (split.components.empty()) return {split.base.empty() ? "." : split.base, 0};
  Directory dir = ResolveDirectory(split, split.components.size() - 1, /*useCache=*/true);
  const bool renewed = dir.stale;
  if (renewed) {
    cache.Clear();
    dir = ResolveDirectory(split, split.components.size() - 1, /*useCache=*/false);
  }
  if (dir.host.error != 0) return dir.host;
  HostPath host{Join(dir.host.path, split.components.back()), 0};
  // Kept when its directory now is (resolved through the cache, which keeps what it resolved),
  // or when it has none to look up.
  const bool kept = split.base.empty() ? split.components.size() == 1 : !renewed;
  if (kept) cache.RememberQuickPath(dosPath, host.path);
  return host;
}

void ForgetResolvedDirectories() {
  DirectoryCache::Instance().Clear();
  ListingCache::Instance().Clear();
}

}  // namespace kivo
