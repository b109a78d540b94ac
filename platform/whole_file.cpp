#include "platform/whole_file.h"

#include "platform/dos_error.h"
#include "platform/shared_file.h"
#include "platform/temporary_file.h"

namespace kivo {

WholeFileResult WriteWholeFile(std::string_view dosPath,
                               std::initializer_list<std::span<const uint8_t>> pieces) {
  SharedFile temp;
  std::string tempPath;
  if (ResultCode rc = CreateTemporaryFile(dosPath, temp, tempPath); !rc.ok()) return {rc, true};

  auto fail = [&](ResultCode rc) -> WholeFileResult {
    // Deleted while still open, so that no cleaner can take the name for a dead writer's.
    (void)DeleteFile(tempPath);
    if (temp.isOpen()) (void)temp.Close();
    return {rc.ok() ? ResultCode(dos::kWriteFault) : rc, false};
  };
  for (std::span<const uint8_t> piece : pieces) {
    if (ResultCode rc = temp.Write(piece.data(), piece.size()); !rc.ok()) return fail(rc);
  }
  // The data must be on disk before the rename makes it the target.
  if (ResultCode rc = temp.Commit(); !rc.ok()) return fail(rc);
  // Closed before the rename, so that a close that fails still keeps the old file. Between
  // the two the file stands without its writer's lock: a cleaner that takes it for a dead
  // writer's in that moment makes this write fail, and the old file stays.
  if (ResultCode rc = temp.Close(); !rc.ok()) return fail(rc);
  if (ResultCode rc = ReplaceFile(tempPath, dosPath); !rc.ok()) return fail(rc);
  return {};
}

}  // namespace kivo
