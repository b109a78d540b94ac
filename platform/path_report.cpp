/*
 * Adds the absolute host path to a DOS path, or leaves the text as given when resolving fails.
 */
#include "platform/path_report.h"

#include <filesystem>
#include <system_error>

#include "platform/dos_path.h"

namespace kivo {

std::string PathForReport(std::string_view dosPath) {
  const HostPath host = ResolveDosPath(dosPath);
  std::string text(dosPath);
  if (host.error != 0) return text;
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(host.path, failed);
  // Normalizing works on the text alone: "/a/./b/../c" becomes "/a/c", with no symbolic link
  // followed.
  const std::string hostText = failed ? host.path : absolute.lexically_normal().string();
  if (hostText != text) text += " (" + hostText + ")";
  return text;
}

}  // namespace kivo
