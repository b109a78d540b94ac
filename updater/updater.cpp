#include "updater/updater.h"

#include <memory>
#include <string>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "platform/dos_error.h"
#include "platform/run_lock.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"
#include "updater/layout_conversion.h"
#include "updater/previous_layout.h"

namespace kivo {

namespace {

enum class VersionCheck { kPrevious, kNotFound, kCurrent, kIncorrect };

VersionCheck CheckVersion(std::string_view dosPath) {
  SharedFile file;
  if (!SharedFile::Open(dosPath, ShareMode::kReadWrite, file).ok()) return VersionCheck::kNotFound;
  const int64_t size = file.Size();
  // Only the size was asked; nothing is lost at this close.
  (void)file.Close();
  if (size == static_cast<int64_t>(PreviousConfig::kFileSize)) return VersionCheck::kPrevious;
  if (size == static_cast<int64_t>(KivoConfig::kFileSize)) return VersionCheck::kCurrent;
  return VersionCheck::kIncorrect;
}

// Shows the warning screen of a file that is not of the previous layout; false when it is.
bool RefusedAfterWarning(ScreenOutput& output, std::string_view configFile) {
  switch (CheckVersion(configFile)) {
    case VersionCheck::kNotFound:
      ShowWarningScreen(output, kConfigNotFoundMessage);
      return true;
    case VersionCheck::kCurrent:
      // Most often a second run: say that there is nothing to do, not only that it stopped.
      ShowWarningScreen(output, kIncorrectVersionMessage, kAlreadyCurrentNote);
      return true;
    case VersionCheck::kIncorrect:
      ShowWarningScreen(output, kIncorrectVersionMessage);
      return true;
    case VersionCheck::kPrevious:
      return false;
  }
  return true;
}

}  // namespace

int RunUpdater(ScreenOutput& output) {
  const std::string_view configFile = KivoConfig::kFileName;
  if (RefusedAfterWarning(output, configFile)) return 0;

  // The engine's runs read KIVO.CFG and KIVO.DAT under the installation's run lock; the
  // conversion waits for a run that is under way and keeps the next one out until it is done.
  // The file is looked at again under the lock: another kivoupd may have converted it meanwhile.
  RunLock runLock;
  if (const ResultCode locked = runLock.Acquire(kRunLockFileName, "kivoupd", nullptr);
      !locked.ok()) {
    throw RuntimeError(locked.code(), std::string(kRunLockFileName), "lock");
  }
  if (RefusedAfterWarning(output, configFile)) return 0;

  {
    // The work areas are large (about 160 KB together); they live on the heap and are freed
    // once the new file is on disk.
    auto previous = std::make_unique<PreviousConfig>();
    previous->Load(configFile);
    auto current = std::make_unique<KivoConfig>();
    ConvertPreviousLayout(*previous, *current);
    current->Save(configFile);
  }

  ShowSuccessScreen(output);

  const ResultCode deleted = DeleteFile(kStateFileName);
  if (!deleted.ok() && deleted.code() != dos::kFileNotFound) {
    throw RuntimeError(deleted.code(), std::string(kStateFileName), "delete");
  }
  return 0;
}

}  // namespace kivo
