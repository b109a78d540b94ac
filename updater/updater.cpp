#include "updater/updater.h"

#include <memory>
#include <string>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "platform/dos_error.h"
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

}  // namespace

int RunUpdater(ScreenOutput& output) {
  const std::string_view configFile = KivoConfig::kFileName;

  switch (CheckVersion(configFile)) {
    case VersionCheck::kNotFound:
      ShowWarningScreen(output, kConfigNotFoundMessage);
      return 0;
    case VersionCheck::kCurrent:
      // Most often a second run: say that there is nothing to do, not only that it stopped.
      ShowWarningScreen(output, kIncorrectVersionMessage, kAlreadyCurrentNote);
      return 0;
    case VersionCheck::kIncorrect:
      ShowWarningScreen(output, kIncorrectVersionMessage);
      return 0;
    case VersionCheck::kPrevious:
      break;
  }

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
