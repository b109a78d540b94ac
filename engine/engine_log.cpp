#include "engine/engine_log.h"

#include <pthread.h>
#include <sys/stat.h>

#include <string>

#include "common/dates.h"
#include "common/kivo_config.h"
#include "common/text_utils.h"
#include "engine/state_file.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/file_stamp.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

constexpr std::string_view kDefaultLogName = "KIVO.LOG";
constexpr std::string_view kLineEnd = "\r\n";

// Every engine appending to the same log takes this one-byte lock, far behind any real log's
// end, around its seek to the end and its write: the seek and the write are two steps, and two
// nodes sharing one log would otherwise write their lines over each other. Readers of the log
// are not concerned.
constexpr uint32_t kAppendLockOffset = 0x7FFFFFFF;

std::string LinePrefix(LogType type, std::string_view nodeText) {
  const LocalDateTime now = CurrentClock().Now();
  std::string line;
  line.reserve(32 + nodeText.size());
  line += type == LogType::kInfo ? '>' : '!';
  line += ' ';
  line += TwoDigits(now.day);
  line += '-';
  line += MonthName(now.month);
  line += ' ';
  line += TwoDigits(now.hour);
  line += ':';
  line += TwoDigits(now.minute);
  line += ':';
  line += TwoDigits(now.second);
  line += " KV0";
  line += nodeText;
  line += ' ';
  return line;
}

void WriteOrFail(SharedFile& file, std::string_view text, const std::string& name) {
  if (!file.Write(text.data(), text.size()).ok()) {
    (void)file.Close();
    throw RuntimeError(runtime::kDiskWrite, name, "write");
  }
}

// Whether the `size` bytes of the open log end with a line feed (a log that cannot be read
// there counts as ending with one: nothing is added on a guess).
bool EndsWithLineEnd(SharedFile& file, int64_t size) {
  char last = '\n';
  size_t got = 0;
  const bool read =
      file.Seek(static_cast<uint64_t>(size - 1)).ok() && file.Read(&last, 1, got).ok();
  (void)file.Seek(static_cast<uint64_t>(size));
  return !read || got != 1 || last == '\n';
}

// The log this process keeps open from one line to the next, and the status the log's name
// showed when it was opened: its identity, mode and owner are what a later line compares.
struct HeldLog {
  std::string name;
  SharedFile file;
  struct stat opened {};
  // Where the last line this process appended ends, while nothing is known to have been
  // written behind it; -1 when unknown (a log just opened, or a line that failed).
  int64_t end = -1;
  // Set in a child made by fork: the descriptor is the parent's, and so are its locks (they
  // belong to the open file, which parent and child share), so the child opens a log of its
  // own.
  bool inherited = false;
};

HeldLog& Held() {
  static HeldLog held;
  return held;
}

// Closes the held log; a close that fails ends the run, as the lines it held may be lost.
void CloseHeld(HeldLog& held) {
  if (!held.file.isOpen()) return;
  const std::string name = std::move(held.name);
  held.name.clear();
  if (!held.file.Close().ok()) throw RuntimeError(runtime::kDiskWrite, name, "write");
}

// Opens the log `name`, creating it when it is not there, and notes the status of the file the
// name stands for. The name is looked at before and after the open: a file another program put
// in its place meanwhile is not taken for the one opened.
void OpenHeld(HeldLog& held, const std::string& name) {
  static const bool forkWatched =
      pthread_atfork(nullptr, nullptr, [] { Held().inherited = true; }) == 0;
  (void)forkWatched;
  constexpr int kTries = 3;
  for (int tries = 1;; ++tries) {
    struct stat before {};
    const bool existed = StatDosPath(name, before);
    ResultCode rc = SharedFile::Open(name, ShareMode::kReadWrite, held.file);
    if (rc == dos::kFileNotFound) rc = SharedFile::Create(name, held.file);
    if (!rc.ok()) throw RuntimeError(rc.code(), name, "open");
    held.name = name;
    held.end = -1;
    const bool named = StatDosPath(name, held.opened);
    if (!named) held.opened = {};
    if (!existed || (named && SameFileAsOpened(before, held.opened)) || tries == kTries) return;
    CloseHeld(held);
  }
}

// Appends `text` to the log. The log stays open for the next line; one that another program
// has moved away since the last line (rotated) is started anew.
void Append(const std::string& name, std::string_view text) {
  HeldLog& held = Held();
  if (held.inherited) {
    held.inherited = false;
    held.file = SharedFile();  // the parent's descriptor, closed in this process only
    held.name.clear();
  }
  if (held.file.isOpen() && held.name != name) CloseHeld(held);
  bool fresh = false;
  if (!held.file.isOpen()) {
    OpenHeld(held, name);
    fresh = true;
  }
  SharedFile& file = held.file;

  // A lock refused for all its retries (another engine stuck on it) must not stop the run:
  // the line is appended all the same.
  bool locked = file.Lock(kAppendLockOffset, 1).ok();
  // Under the lock, the file at the log's name tells both whether it is still the open one
  // and, when it is, where its end lies.
  int64_t size = -1;
  struct stat now {};
  if (!fresh && StatDosPath(name, now) && SameFileAsOpened(now, held.opened)) {
    size = static_cast<int64_t>(now.st_size);
  } else {
    if (!fresh) {
      if (locked) (void)file.Unlock(kAppendLockOffset, 1);
      CloseHeld(held);
      OpenHeld(held, name);
      locked = file.Lock(kAppendLockOffset, 1).ok();
    }
    size = file.Size();
  }
  if (size < 0 || !file.Seek(static_cast<uint64_t>(size)).ok()) {
    (void)file.Close();
    throw RuntimeError(dos::kReadFault, name, "seek");
  }
  // A log that does not end with a line end holds the piece of a line a full disk or a dead
  // run cut off: the new line starts on a line of its own. A log that ends where this
  // process's last line ended, in the same file, ends with that line's end: every writer of the
  // log appends (a dead run's piece of a line makes it longer), and one whose line failed cuts
  // the log back to where it found it.
  std::string line;
  if (size > 0 && size != held.end && !EndsWithLineEnd(file, size)) line = kLineEnd;
  line += text;
  held.end = -1;
  if (!file.Write(line.data(), line.size()).ok()) {
    // What part of the line got in is taken out again, so the log keeps whole lines.
    (void)file.Truncate(static_cast<uint64_t>(size));
    (void)file.Close();
    throw RuntimeError(runtime::kDiskWrite, name, "write");
  }
  if (line.ends_with('\n')) held.end = size + static_cast<int64_t>(line.size());
  if (locked) (void)file.Unlock(kAppendLockOffset, 1);
}

}  // namespace

std::string OpenLog(std::string_view nodeText) {
  // Re-read for every line; a configuration that cannot be read just now keeps the log where
  // the last successful read put it.
  const KivoConfig& config = CurrentConfig();
  std::string name = UpperCase(config.main().setup().logFile());
  size_t at = 0;
  while ((at = name.find("*N", at)) != std::string::npos) {
    name.replace(at, 2, nodeText);
    at += nodeText.size();
  }
  return name.empty() ? std::string(kDefaultLogName) : name;
}

void StartLog(std::string_view nodeText) {
  const std::string name = OpenLog(nodeText);
  SharedFile file;
  const ResultCode rc = SharedFile::Open(name, ShareMode::kReadOnly, file);
  if (rc.ok()) {
    (void)file.Close();
    return;
  }
  // Only a log that is not there is created: one that exists but cannot be opened just now
  // keeps its lines, and the run stops with the error instead.
  if (rc != dos::kFileNotFound) throw RuntimeError(rc.code(), name, "open");
  if (ResultCode created = SharedFile::Create(name, file); !created.ok()) {
    throw RuntimeError(created.code(), name, "create");
  }
  std::string header = LinePrefix(LogType::kInfo, nodeText) + "KIVO v1.31 Log created";
  header += kLineEnd;
  header += kLineEnd;
  WriteOrFail(file, header, name);
  if (!file.Close().ok()) throw RuntimeError(runtime::kDiskWrite, name, "write");
}

void LogLine(LogType type, std::string_view text, std::string_view nodeText) {
  const std::string name = OpenLog(nodeText);
  if (type != LogType::kInfo && type != LogType::kWarning) return;
  std::string line = LinePrefix(type, nodeText);
  line += text;
  line += kLineEnd;
  Append(name, line);
}

void LogBlankLine(std::string_view nodeText) { Append(OpenLog(nodeText), kLineEnd); }

}  // namespace kivo
