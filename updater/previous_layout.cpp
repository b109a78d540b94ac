#include "updater/previous_layout.h"

#include <string>

#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

// Reads exactly `size` bytes; the end of the file before that is a read past end.
void ReadBlock(SharedFile& file, uint8_t* buffer, size_t size, std::string_view dosPath) {
  size_t done = 0;
  while (done < size) {
    size_t got = 0;
    ResultCode rc = file.Read(buffer + done, size - done, got);
    if (!rc.ok()) throw RuntimeError(rc.code(), std::string(dosPath), "read");
    if (got == 0) throw RuntimeError(runtime::kReadPastEnd, std::string(dosPath), "read");
    done += got;
  }
}

}  // namespace

void PreviousConfig::Load(std::string_view dosPath) {
  SharedFile file;
  ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, file);
  if (!rc.ok()) throw RuntimeError(rc.code(), std::string(dosPath), "open");
  ReadBlock(file, main_.bytes().data(), PreviousMainBlock::kSize, dosPath);
  ReadBlock(file, midnight_.bytes().data(), PreviousMidnightBlock::kSize, dosPath);
  // Nothing was written through this handle, so its close has nothing to lose.
  (void)file.Close();
}

}  // namespace kivo
