#include "platform/file_stamp.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "platform/shared_file.h"

namespace kivo {

namespace {

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<int64_t>(t.tv_nsec);
}

}  // namespace

std::optional<FileStamp> StampOf(std::string_view dosPath) {
  struct stat st;
  if (!StatDosPath(dosPath, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<int64_t>(st.st_size), Nanoseconds(st.st_mtim),
                   Nanoseconds(st.st_ctim)};
}

bool IsSettled(const FileStamp& stamp) {
  // Straight from the kernel: a clock faked for the process (libfaketime in the tests) has no
  // relation to the times the file system writes. Should the call fail, nothing is settled.
  timespec now{};
  if (syscall(SYS_clock_gettime, CLOCK_REALTIME, &now) != 0) return false;
  const int64_t limit = Nanoseconds(now) -
                        std::chrono::duration_cast<std::chrono::nanoseconds>(kSettledAfter).count();
  return stamp.modifiedNs < limit && stamp.changedNs < limit;
}

bool SameFileAsOpened(const struct stat& now, const struct stat& opened) {
  return now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
         now.st_mode == opened.st_mode && now.st_uid == opened.st_uid &&
         now.st_gid == opened.st_gid;
}

}  // namespace kivo
