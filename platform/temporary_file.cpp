#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace kivo {

namespace {

constexpr std::string_view kPrefix = "KV~";
constexpr std::string_view kSuffix = ".TMP";
constexpr size_t kDigits = 5;
constexpr int kCreateTries = 100;

// The byte a writer locks for as long as it holds its temporary file.
constexpr uint32_t kHolderLockStart = 0;
constexpr uint32_t kHolderLockLength = 1;

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::string RandomFileName() {
  // Fresh bits from the system for every name: processes forked from one parent must not
  // share a generator's state, and with it their names.
  std::random_device random;
  const unsigned bits = static_cast<unsigned>(random()) & 0xFFFFFu;
  char name[16];
  std::snprintf(name, sizeof name, "KV~%05X.TMP", bits);
  return name;
}

// The directory part of a DOS path, as a prefix that a file name can follow: up to the last
// separator, or the drive ("C:") of "C:KIVO.CFG", or nothing for a bare name.
std::string_view DirectoryPrefix(std::string_view dosPath) {
  const size_t sep = dosPath.find_last_of("\\/");
  if (sep != std::string_view::npos) return dosPath.substr(0, sep + 1);
  if (dosPath.size() >= 2 && dosPath[1] == ':') return dosPath.substr(0, 2);
  return {};
}

// One try at the holder's lock through the descriptor `fd`: true when it was granted. A file
// system that keeps no locks answers false: nobody can tell its writer is gone, so it stays.
bool TakeHolderLock(int fd) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = kHolderLockStart;
  range.l_len = kHolderLockLength;
  range.l_pid = 0;
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Removes the temporary file `hostPath` when nobody holds it. The lock is taken through a
// descriptor of our own, and the name is removed only while that lock is held and still names
// the file that was locked: a writer that put its file in place meanwhile has taken the name
// away, and one that created a new file of that name holds another file.
bool RemoveIfAbandoned(const std::string& hostPath) {
  const int fd = open(hostPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool removed = false;
  struct stat locked {};
  struct stat named {};
  if (TakeHolderLock(fd) && fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
      stat(hostPath.c_str(), &named) == 0 && named.st_dev == locked.st_dev &&
      named.st_ino == locked.st_ino) {
    removed = unlink(hostPath.c_str()) == 0;
  }
  close(fd);
  return removed;
}

}  // namespace

bool IsTemporaryFileName(std::string_view fileName) {
  if (fileName.size() != kPrefix.size() + kDigits + kSuffix.size()) return false;
  if (fileName.substr(0, kPrefix.size()) != kPrefix) return false;
  if (fileName.substr(kPrefix.size() + kDigits) != kSuffix) return false;
  for (char c : fileName.substr(kPrefix.size(), kDigits)) {
    if (!IsUpperHexDigit(c)) return false;
  }
  return true;
}

ResultCode CreateTemporaryFile(std::string_view besideDosPath, SharedFile& out,
                               std::string& dosPath) {
  const std::string prefix(DirectoryPrefix(besideDosPath));
  ResultCode last = dos::kFileExists;
  for (int tries = 0; tries < kCreateTries; ++tries) {
    std::string candidate = prefix + RandomFileName();
    last = SharedFile::CreateNew(candidate, out);
    if (last == dos::kFileExists) continue;
    if (!last.ok()) return last;
    // A cleaner that found the file between its creation and this lock may hold the lock, or
    // may have removed the file already: either way the file is lost to us (the cleaner
    // removes it), take another.
    const ResultCode held = out.TryLock(kHolderLockStart, kHolderLockLength);
    if (held.ok() && out.StillNamed()) {
      dosPath = std::move(candidate);
      return ResultCode::Success();
    }
    if (!held.ok() && held != dos::kLockViolation) {
      (void)DeleteFile(candidate);
      (void)out.Close();
      return held;
    }
    (void)out.Close();
    last = dos::kFileExists;
  }
  return last;
}

int RemoveAbandonedTemporaryFiles(std::string_view dosDirectory) {
  const HostPath host = ResolveDosPath(dosDirectory.empty() ? std::string_view(".") : dosDirectory);
  if (host.error != 0) return 0;
  int removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(host.path, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryFileName(name)) continue;
    if (RemoveIfAbandoned(it->path().string())) ++removed;
  }
  return removed;
}

}  // namespace kivo
