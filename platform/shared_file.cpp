#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/file_faults.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

constexpr IoDirection kRead = IoDirection::kRead;
constexpr IoDirection kWrite = IoDirection::kWrite;

ResultCode FailErrno(int err, IoDirection direction) { return DosErrorFromErrno(err, direction); }

// A refusal that is worth another try: DOS "access denied" (a sharing conflict), or an
// interrupted call.
bool WorthRetrying(int err) {
  return err == EINTR || DosErrorFromErrno(err, kRead) == dos::kAccessDenied;
}

// The kernel's ways of saying it has no byte-range locks here (no OFD locks, a file system or
// NFS mount without a lock manager). DOS answers "invalid function" when file sharing is not
// installed, and the system takes that as success.
bool LocksNotSupported(int err) { return err == EINVAL || err == ENOLCK; }

// One try to set (F_WRLCK) or clear (F_UNLCK) the lock on bytes [start, start + length).
// Answers 0 (also when locks are not supported), 33 when another holder refuses it, or the
// DOS error.
//
// Why open-file-description locks: classic POSIX record locks (F_SETLK) belong to the process,
// and closing *any* descriptor of the file in that process drops all of them, so opening and
// closing the same base through a second SharedFile would silently unlock the first. An OFD
// lock belongs to the open file description that took it and lasts until that description is
// closed; it conflicts with OFD and classic locks of other descriptions and other processes
// (the jamlib-based tossers take classic locks on the same bytes), and also with an OFD lock
// of a second SharedFile in this process. What it does not do is exclude the description that
// holds it: locking again through the same SharedFile succeeds, as does a child that inherited
// the descriptor, which shares the description. Opens use O_CLOEXEC, so a program run by the
// engine does not inherit a base's descriptor and with it the lock.
uint16_t SetLockOnce(int fd, short type, uint32_t start, uint32_t length, FileOp op) {
  int err = InjectedFileFault(op);
  if (err == 0) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(start);
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0;  // must be 0 for OFD locks
    if (fcntl(fd, F_OFD_SETLK, &range) == 0) return 0;
    err = errno;
  }
  if (LocksNotSupported(err)) return 0;
  if (err == EACCES || err == EAGAIN) return dos::kLockViolation;
  return DosErrorFromErrno(err, kRead);
}

// Where a call on a DOS path ended: the host path of its last try and the errno that try
// answered (0 for success), or the resolver's DOS error when the path names no directory.
struct PathCall {
  std::string path;
  int err = 0;
  uint16_t pathError = 0;
};

bool NameNotThere(int err) { return err == ENOENT || err == ENOTDIR; }

// Makes `call` (a system call on a host path, answering 0 or an errno) on the file a DOS path
// names: on its quick path `quick` (QuickDosPath) first, which costs no look-up of its own, and
// only when that answers that the name is not there, once more on the path the resolver finds
// (a case-insensitive match of the name, or directories looked up afresh), when it is another.
template <class Call>
PathCall CallOnDosPath(std::string_view dosPath, const HostPath& quick, Call call) {
  PathCall out;
  if (quick.error != 0) {
    out.pathError = quick.error;
    return out;
  }
  out.err = call(quick.path);
  out.path = quick.path;
  if (!NameNotThere(out.err)) return out;
  HostPath found = ResolveDosPath(dosPath);
  if (found.error != 0) {
    out.pathError = found.error;
    return out;
  }
  if (found.path == out.path) return out;
  out.err = call(found.path);
  out.path = std::move(found.path);
  return out;
}

template <class Call>
PathCall CallOnDosPath(std::string_view dosPath, Call call) {
  return CallOnDosPath(dosPath, QuickDosPath(dosPath), call);
}

}  // namespace

bool StatDosPath(std::string_view dosPath, struct stat& st) {
  const PathCall done = CallOnDosPath(
      dosPath, [&](const std::string& path) { return stat(path.c_str(), &st) == 0 ? 0 : errno; });
  return done.pathError == 0 && done.err == 0;
}

SharedFile::~SharedFile() {
  if (fd_ >= 0) close(fd_);
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      position_(std::exchange(other.position_, 0)),
      hostPath_(std::move(other.hostPath_)) {}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    position_ = std::exchange(other.position_, 0);
    hostPath_ = std::move(other.hostPath_);
  }
  return *this;
}

ResultCode SharedFile::Open(std::string_view dosPath, ShareMode mode, SharedFile& out) {
  out = SharedFile();
  const HostPath quick = QuickDosPath(dosPath);
  if (quick.error != 0) return quick.error;
  const bool readOnly = mode == ShareMode::kReadOnly;
  const int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  int err = 0;
  for (int tries = 1;; ++tries) {
    int fd = -1;
    err = InjectedFileFault(FileOp::kOpen);
    if (err == 0) {
      const PathCall done = CallOnDosPath(dosPath, quick, [&](const std::string& path) {
        fd = open(path.c_str(), flags);
        return fd >= 0 ? 0 : errno;
      });
      if (done.pathError != 0) return done.pathError;
      err = done.err;
      if (err == 0) out.hostPath_ = done.path;
    }
    if (err == 0) {
      // A directory opens read-only on Linux (opened for writing it answers EISDIR); DOS
      // refuses to open one as a file.
      struct stat st;
      if (readOnly && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        out.hostPath_.clear();
        return dos::kAccessDenied;
      }
      out.fd_ = fd;
      return ResultCode::Success();
    }
    if (!WorthRetrying(err) || tries >= kShareRetryCount) break;
  }
  return FailErrno(err, kRead);
}

namespace {

// Creates the file with the open flags `flags` (beside read/write, create and close-on-exec).
// An existing file is found in any case of its name and opened, O_TRUNC emptying it; with
// O_EXCL it answers 80.
ResultCode CreateWith(std::string_view dosPath, int flags, int& fd, std::string& hostPath) {
  const HostPath quick = QuickDosPath(dosPath);
  if (quick.error != 0) return quick.error;
  int err = InjectedFileFault(FileOp::kOpen);
  if (err != 0) return FailErrno(err, kWrite);
  std::string path;
  if ((flags & O_EXCL) == 0) {
    // Most files made this way are there already (a list, a report written again): opening the
    // quick path first costs no look-up; only a new name is looked up before it is created.
    const PathCall existing = CallOnDosPath(dosPath, quick, [&](const std::string& candidate) {
      fd = open(candidate.c_str(), O_RDWR | O_CLOEXEC | flags);
      return fd >= 0 ? 0 : errno;
    });
    if (existing.pathError != 0) return existing.pathError;
    if (existing.err == 0) {
      hostPath = existing.path;
      return ResultCode::Success();
    }
    if (existing.err != ENOENT) return FailErrno(existing.err, kWrite);
    path = existing.path;
  } else {
    const HostPath host = ResolveDosPath(dosPath);
    if (host.error != 0) return host.error;
    path = host.path;
  }
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd >= 0) {
    hostPath = path;
    return ResultCode::Success();
  }
  err = errno;
  if (err == EEXIST && (flags & O_EXCL) != 0) return dos::kFileExists;
  return FailErrno(err, kWrite);
}

}  // namespace

ResultCode SharedFile::Create(std::string_view dosPath, SharedFile& out) {
  out = SharedFile();
  return CreateWith(dosPath, O_TRUNC, out.fd_, out.hostPath_);
}

ResultCode SharedFile::CreateNew(std::string_view dosPath, SharedFile& out) {
  out = SharedFile();
  return CreateWith(dosPath, O_EXCL, out.fd_, out.hostPath_);
}

ResultCode SharedFile::Read(void* buffer, size_t size, size_t& got) {
  got = 0;
  if (fd_ < 0) return dos::kInvalidHandle;
  auto* bytes = static_cast<unsigned char*>(buffer);
  int tries = 0;
  while (got < size) {
    ssize_t n = -1;
    int err = InjectedFileFault(FileOp::kRead);
    if (err == 0) {
      n = pread(fd_, bytes + got, size - got, static_cast<off_t>(position_));
      if (n < 0) err = errno;
    }
    if (err == 0) {
      if (n == 0) break;  // end of file
      got += static_cast<size_t>(n);
      position_ += static_cast<uint64_t>(n);
      continue;
    }
    if (WorthRetrying(err) && ++tries < kShareRetryCount) continue;
    return FailErrno(err, kRead);
  }
  return ResultCode::Success();
}

ResultCode SharedFile::Write(const void* buffer, size_t size) {
  if (fd_ < 0) return dos::kInvalidHandle;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  size_t done = 0;
  int tries = 0;
  while (done < size) {
    ssize_t n = -1;
    int err = InjectedFileFault(FileOp::kWrite);
    if (err == 0) {
      n = pwrite(fd_, bytes + done, size - done, static_cast<off_t>(position_));
      if (n < 0) err = errno;
    }
    if (err == 0) {
      // A write that takes nothing and names no error leaves no room: disk full.
      if (n == 0) return dos::kDiskFull;
      done += static_cast<size_t>(n);
      position_ += static_cast<uint64_t>(n);
      continue;
    }
    if (WorthRetrying(err) && ++tries < kShareRetryCount) continue;
    return FailErrno(err, kWrite);
  }
  return ResultCode::Success();
}

ResultCode SharedFile::Seek(uint64_t position) {
  if (fd_ < 0) return dos::kInvalidHandle;
  position_ = position;
  return ResultCode::Success();
}

int64_t SharedFile::Size() const {
  int64_t size = -1;
  return GetSize(size).ok() ? size : -1;
}

ResultCode SharedFile::GetSize(int64_t& size) const {
  size = -1;
  if (fd_ < 0) return dos::kInvalidHandle;
  struct stat st;
  if (fstat(fd_, &st) != 0) return FailErrno(errno, kRead);
  size = static_cast<int64_t>(st.st_size);
  return ResultCode::Success();
}

ResultCode SharedFile::Truncate(uint64_t size) {
  if (fd_ < 0) return dos::kInvalidHandle;
  int err = InjectedFileFault(FileOp::kTruncate);
  if (err == 0 && ftruncate(fd_, static_cast<off_t>(size)) != 0) err = errno;
  return err == 0 ? ResultCode::Success() : FailErrno(err, kWrite);
}

bool SharedFile::StillNamed() const {
  struct stat st;
  return fd_ >= 0 && fstat(fd_, &st) == 0 && st.st_nlink > 0;
}

ResultCode SharedFile::GetIdentity(FileIdentity& identity) const {
  identity = FileIdentity{};
  if (fd_ < 0) return dos::kInvalidHandle;
  struct statx st {};
  if (statx(fd_, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0) {
    return FailErrno(errno, kRead);
  }
  identity.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  identity.inode = st.stx_ino;
  if ((st.stx_mask & STATX_BTIME) != 0) {
    identity.bornNs = static_cast<int64_t>(st.stx_btime.tv_sec) * 1'000'000'000 +
                      static_cast<int64_t>(st.stx_btime.tv_nsec);
  }
  return ResultCode::Success();
}

ResultCode SharedFile::Lock(uint32_t start, uint32_t length) {
  if (fd_ < 0) return dos::kInvalidHandle;
  if (length == 0) return ResultCode::Success();
  for (int tries = 1;; ++tries) {
    const uint16_t code = SetLockOnce(fd_, F_WRLCK, start, length, FileOp::kLock);
    if (code != dos::kLockViolation) return code;
    CurrentClock().Pause(kLockRetryDelay);
    if (tries >= kShareRetryCount) return code;
  }
}

ResultCode SharedFile::TryLock(uint32_t start, uint32_t length) {
  if (fd_ < 0) return dos::kInvalidHandle;
  if (length == 0) return ResultCode::Success();
  return SetLockOnce(fd_, F_WRLCK, start, length, FileOp::kLock);
}

ResultCode SharedFile::Unlock(uint32_t start, uint32_t length) {
  if (fd_ < 0) return dos::kInvalidHandle;
  if (length == 0) return ResultCode::Success();
  return SetLockOnce(fd_, F_UNLCK, start, length, FileOp::kUnlock);
}

ResultCode SharedFile::Commit() {
  if (fd_ < 0) return dos::kInvalidHandle;
  int err = InjectedFileFault(FileOp::kSync);
  if (err == 0 && fdatasync(fd_) != 0) err = errno;
  return err == 0 ? ResultCode::Success() : FailErrno(err, kWrite);
}

ResultCode SharedFile::Close() {
  if (fd_ < 0) return dos::kInvalidHandle;
  int err = InjectedFileFault(FileOp::kClose);
  // The descriptor is released even when close reports an error; it must not be closed twice.
  if (close(std::exchange(fd_, -1)) != 0 && err == 0) err = errno;
  position_ = 0;
  return err == 0 ? ResultCode::Success() : FailErrno(err, kWrite);
}

bool FileExists(std::string_view dosPath) {
  struct stat st;
  return StatDosPath(dosPath, st) && S_ISREG(st.st_mode);
}

int64_t FileSizeOf(std::string_view dosPath) {
  struct stat st;
  if (!StatDosPath(dosPath, st) || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool DirectoryExists(std::string_view dosPath) {
  struct stat st;
  return StatDosPath(dosPath, st) && S_ISDIR(st.st_mode);
}

bool MakeDirectoryPath(std::string_view dosPath) {
  // Each prefix that ends before a separator, then the whole path, is created in turn; a
  // prefix is resolved only once its parents exist, so existing directories are found in any
  // case and new ones take the case given.
  for (size_t i = 1; i <= dosPath.size(); ++i) {
    const bool atSeparator = i < dosPath.size() && (dosPath[i] == '\\' || dosPath[i] == '/');
    if (!atSeparator && i < dosPath.size()) continue;
    const char before = dosPath[i - 1];
    if (before == ':' || before == '\\' || before == '/') continue;
    const HostPath host = ResolveDosPath(dosPath.substr(0, i));
    if (host.error == 0) mkdir(host.path.c_str(), 0777);
  }
  return DirectoryExists(dosPath);
}

ResultCode DeleteFile(std::string_view dosPath) {
  const PathCall done = CallOnDosPath(
      dosPath, [](const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; });
  if (done.pathError != 0) return done.pathError;
  if (done.err != 0) return FailErrno(done.err, kWrite);
  return ResultCode::Success();
}

ResultCode ReplaceFile(std::string_view fromDosPath, std::string_view toDosPath) {
  const HostPath from = ResolveDosPath(fromDosPath);
  if (from.error != 0) return from.error;
  const HostPath to = ResolveDosPath(toDosPath);
  if (to.error != 0) return to.error;
  int err = InjectedFileFault(FileOp::kRename);
  if (err == 0 && rename(from.path.c_str(), to.path.c_str()) != 0) err = errno;
  if (err != 0) return FailErrno(err, kWrite);
  // The rename lives in the directory; commit it so that a crash cannot bring the old file back.
  const size_t slash = to.path.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? std::string(".") : to.path.substr(0, slash + 1);
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)fsync(dirFd);
    close(dirFd);
  }
  return ResultCode::Success();
}

void ReadExactly(SharedFile& file, void* buffer, size_t size, std::string_view fileName) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    size_t got = 0;
    if (ResultCode rc = file.Read(bytes + done, size - done, got); !rc.ok()) {
      throw RuntimeError(rc.code(), std::string(fileName), "read");
    }
    if (got == 0) throw RuntimeError(runtime::kReadPastEnd, std::string(fileName), "read");
    done += got;
  }
}

}  // namespace kivo
