#include "updater/previous_layout.h"

#include <string>

#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo {

void PreviousConfig::Load(std::string_view dosPath) {
  SharedFile file;
  ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, file);
  if (!rc.ok()) throw RuntimeError(rc.code(), std::string(dosPath), "open");
  ReadExactly(file, main_.bytes().data(), PreviousMainBlock::kSize, dosPath);
  ReadExactly(file, midnight_.bytes().data(), PreviousMidnightBlock::kSize, dosPath);
  // Nothing was written through this handle, so its close has nothing to lose.
  (void)file.Close();
}

}  // namespace kivo
