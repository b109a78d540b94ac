/*
 * Turns the RA environment variable into a checked directory or into a failure text, so callers
 * must test the answer with IsRaLookupFailure.
 */
#include "editor/system_forms/ra_path_lookup.h"

#include "editor/system_forms/setup_paths.h"
#include "platform/environment.h"
#include "platform/shared_file.h"

namespace kivo::editor {

std::string LookUpRaPath() {
  const std::string ra = GetEnv("RA").value_or("");
  if (ra.empty()) return std::string(kRaNotSet);
  const std::string directory = UpperCasePath(ra);
  if (!DirectoryExists(directory)) return std::string(kRaPathNotFound);
  if (!FileExists(JoinDirectory(directory, "Config.Ra"))) return std::string(kConfigRaNotFound);
  return directory;
}

bool IsRaLookupFailure(std::string_view raPath) {
  // The setup form adds "\" to an entered path, so a failure text left in the field can come back
  // with one.
  if (!raPath.empty() && raPath.back() == '\\') raPath.remove_suffix(1);
  return raPath == kRaNotSet || raPath == kRaPathNotFound || raPath == kConfigRaNotFound;
}

}  // namespace kivo::editor
