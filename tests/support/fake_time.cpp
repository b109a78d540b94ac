#include "tests/support/fake_time.h"

#include <cstdlib>

namespace kivo::test {

namespace {

// `text` quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path LibFaketimePath() {
  if (const char* chosen = std::getenv("KIVO_LIBFAKETIME"); chosen != nullptr && *chosen) {
    return chosen;
  }
  // Debian installs it in a folder of its own below the multiarch library directory.
  const std::vector<std::filesystem::path> dirs = {
#ifdef KIVO_LIBRARY_ARCHITECTURE
      std::filesystem::path("/usr/lib") / KIVO_LIBRARY_ARCHITECTURE / "faketime",
#endif
      "/usr/lib/faketime", "/usr/lib64/faketime", "/usr/local/lib/faketime"};
  for (const std::filesystem::path& dir : dirs) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(dir / "libfaketime.so.1", ignored)) {
      return dir / "libfaketime.so.1";
    }
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> FakeTimeVariables(const std::string& moment) {
  const std::filesystem::path library = LibFaketimePath();
  if (library.empty()) return {};
  const std::string preload = Environment("LD_PRELOAD");
  const std::string asan = Environment("ASAN_OPTIONS");
  return {
      {"LD_PRELOAD", library.string() + (preload.empty() ? "" : ":" + preload)},
      {"FAKETIME", moment},
      {"ASAN_OPTIONS", asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"},
  };
}

std::string FakeTimeShellPrefix(const std::string& moment) {
  std::string prefix;
  for (const auto& [name, value] : FakeTimeVariables(moment)) {
    prefix += name + "=" + ShellQuoted(value) + " ";
  }
  return prefix;
}

}  // namespace kivo::test
