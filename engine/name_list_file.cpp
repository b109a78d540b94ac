/*
 * Writes a list of names, one per CR LF line, and tracks how many lines and bytes it holds so that
 * Resume can continue the list from a known length. Create or Resume comes before Append, which
 * throws when no file is open.
 */
#include "engine/name_list_file.h"

#include <algorithm>
#include <vector>

#include "platform/dos_error.h"
#include "platform/runtime_error.h"

namespace kivo {

void NameListFile::Create(std::string_view dosPath) {
  path_ = std::string(dosPath);
  count_ = 0;
  length_ = 0;
  if (ResultCode rc = SharedFile::Create(dosPath, file_); !rc.ok()) {
    throw RuntimeError(rc.code(), path_, "create");
  }
}

void NameListFile::Resume(std::string_view dosPath, uint64_t length) {
  path_ = std::string(dosPath);
  ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, file_);
  if (rc == dos::kFileNotFound) {
    Create(dosPath);
    return;
  }
  if (!rc.ok()) throw RuntimeError(rc.code(), path_, "open");

  std::vector<char> kept(static_cast<size_t>(length));
  size_t got = 0;
  if (rc = file_.Read(kept.data(), kept.size(), got); !rc.ok()) {
    throw RuntimeError(rc.code(), path_, "read");
  }
  kept.resize(got);
  // Whole lines only: a name whose line end is missing was being written when the run died.
  const auto lastEnd = std::find(kept.rbegin(), kept.rend(), '\n');
  // Without a line end the length is 0. "ANN", CR, LF, "BO" is 7 bytes long; the last line end
  // makes the length 5 and the count 1.
  length_ = static_cast<uint64_t>(kept.rend() - lastEnd);
  count_ =
      static_cast<int>(std::count(kept.begin(), kept.begin() + static_cast<long>(length_), '\n'));
  // Cuts off the partial name and everything beyond the given length, so the next Append starts on
  // a fresh line.
  if (rc = file_.Truncate(length_); !rc.ok()) throw RuntimeError(rc.code(), path_, "write");
  (void)file_.Seek(length_);
}

void NameListFile::Append(std::string_view name) {
  std::string line(name);
  std::replace(line.begin(), line.end(), '\r', ' ');
  line += "\r\n";
  if (!file_.isOpen()) throw RuntimeError(runtime::kFileNotOpen, path_, "write");
  if (ResultCode rc = file_.Write(line.data(), line.size()); !rc.ok()) {
    throw RuntimeError(runtime::kDiskWrite, path_, "write");
  }
  // Both totals move only after a successful write, so a failed one is not counted.
  ++count_;
  length_ += line.size();
}

void NameListFile::Close() {
  if (file_.isOpen()) (void)file_.Close();
}

void WriteOneNameList(std::string_view dosPath, std::string_view name) {
  NameListFile list;
  list.Create(dosPath);
  list.Append(name);
  list.Close();
}

}  // namespace kivo
