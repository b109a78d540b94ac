// Shared file operations: files shared with RemoteAccess, tossers, readers and the other nodes.
//
// Every open is deny-none. Opening an existing file, reading a block and writing a block are
// each tried up to kShareRetryCount times while the answer is "access denied" (5), with no
// pause. Byte-range locks are fcntl open-file-description locks (F_OFD_SETLK) on exactly the
// bytes asked for, tried up to kShareRetryCount times while refused (33), pausing
// kLockRetryDelay after each refusal through the clock. Every operation that can fail answers
// its own DOS error; nothing is remembered between calls.
//
// Each system call first passes the fault hook of file_faults.h, through which tests make any
// operation fail. Descriptors are opened close-on-exec, so a child program never inherits one
// (and with it a lock). Paths are DOS-style and go through ResolveDosPath.
#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/result_code.h"

struct stat;

namespace kivo {

inline constexpr int kShareRetryCount = 150;
inline constexpr std::chrono::milliseconds kLockRetryDelay{100};

enum class ShareMode {
  kReadWrite,  // read/write, deny none (DOS open mode 66)
  kReadOnly,   // read only, deny none (DOS open mode 64)
};

// What tells one file from every other: its device and inode, and its birth time, since a file
// system gives the inode number of a deleted file to a new one (0 where the file system keeps
// no birth time). Another file renamed into a file's place has another identity.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t bornNs = 0;  // nanoseconds since 1970

  auto operator<=>(const FileIdentity&) const = default;
};

class SharedFile {
 public:
  SharedFile() = default;
  ~SharedFile();
  SharedFile(SharedFile&& other) noexcept;
  SharedFile& operator=(SharedFile&& other) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // Opens an existing file; 2 file not found, 3 path not found, 15 invalid drive, 5 access
  // denied (also for a directory), ... Whatever `out` held is closed first.
  [[nodiscard]] static ResultCode Open(std::string_view dosPath, ShareMode mode, SharedFile& out);
  // Creates the file, or truncates an existing one, for reading and writing.
  [[nodiscard]] static ResultCode Create(std::string_view dosPath, SharedFile& out);
  // Creates the file only when no file of that name exists (80 when one does), so that of
  // several programs creating it at once exactly one succeeds and none truncates another's.
  [[nodiscard]] static ResultCode CreateNew(std::string_view dosPath, SharedFile& out);

  bool isOpen() const { return fd_ >= 0; }
  const std::string& hostPath() const { return hostPath_; }

  // Reads up to `size` bytes at the current position; `got` is how many were read (fewer at
  // the end of the file, which is no error).
  [[nodiscard]] ResultCode Read(void* buffer, size_t size, size_t& got);
  // Writes all `size` bytes at the current position; a short write is disk full (39).
  [[nodiscard]] ResultCode Write(const void* buffer, size_t size);
  [[nodiscard]] ResultCode Seek(uint64_t position);
  uint64_t Position() const { return position_; }
  // The file's current size, or -1 on error (GetSize answers which).
  int64_t Size() const;
  // The file's current size into `size` (-1 on failure): 0, or the DOS error of the query.
  [[nodiscard]] ResultCode GetSize(int64_t& size) const;
  [[nodiscard]] ResultCode Truncate(uint64_t size);
  // Whether the file still has a name in a directory: false once it was deleted (by anybody)
  // since it was opened, or when it is not open.
  bool StillNamed() const;
  // The identity of the open file (FileIdentity): 0, or the DOS error of the query.
  [[nodiscard]] ResultCode GetIdentity(FileIdentity& identity) const;

  // Locks bytes [start, start + length): retried while refused; answers 0 or the DOS error
  // (33 when every retry was refused). The file must be open for writing. Locking the same bytes
  // again through this object succeeds (a lock never excludes its own holder); another
  // SharedFile of the same file, in this process or another, is refused. "Locks not supported"
  // counts as success. A length of 0 locks nothing and answers 0.
  [[nodiscard]] ResultCode Lock(uint32_t start, uint32_t length);
  // Locks once, without retries: 0 or 33.
  [[nodiscard]] ResultCode TryLock(uint32_t start, uint32_t length);
  [[nodiscard]] ResultCode Unlock(uint32_t start, uint32_t length);

  // Commits the file's data to disk (fdatasync): 0 once it is there, else the DOS error (a
  // failed commit is a write fault, 29, unless errno says more). Data whose commit failed may
  // be lost in a crash; a writer treats it as a failed write.
  [[nodiscard]] ResultCode Commit();
  // Several files at once: platform/commit_together.h.
  friend ResultCode CommitTogether(std::span<SharedFile* const> files);
  // Closes the file and releases its locks; answers the DOS error of the close (6 when it was
  // not open). The object is closed afterwards even when an error is answered.
  [[nodiscard]] ResultCode Close();

 private:
  int fd_ = -1;
  uint64_t position_ = 0;
  std::string hostPath_;
};

// Reads exactly `size` bytes at the file's position into `buffer`, for the system's own files
// whose reads end the run on failure: a failed read throws RuntimeError with its DOS error, the
// end of the file before `size` bytes throws RuntimeError 100 (read past end). `fileName`
// names the file in the report.
void ReadExactly(SharedFile& file, void* buffer, size_t size, std::string_view fileName);

// The status of whatever the DOS path names (the stat system call, links followed): false when
// there is nothing by that name or the call fails.
bool StatDosPath(std::string_view dosPath, struct stat& st);
// True when the file exists (a regular file; not a directory).
bool FileExists(std::string_view dosPath);
// The size of the file, or -1 when it does not exist (or is a directory).
int64_t FileSizeOf(std::string_view dosPath);
// True when the directory exists.
bool DirectoryExists(std::string_view dosPath);
// Creates every missing directory of the path in turn (errors ignored); answers whether the
// directory exists afterwards.
bool MakeDirectoryPath(std::string_view dosPath);
// Puts the file `fromDosPath` in the place of `toDosPath` in one step (a reader sees the old
// file or the new one, never a mix) and commits the directory: 0, or the DOS error.
[[nodiscard]] ResultCode ReplaceFile(std::string_view fromDosPath, std::string_view toDosPath);
// Deletes the file: 0, or the DOS error.
[[nodiscard]] ResultCode DeleteFile(std::string_view dosPath);

}  // namespace kivo
