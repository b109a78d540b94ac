#include "tests/support/fake_time.h"

#include <unistd.h>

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

void RemoveFakeTimeLeftoversOfThisPid() {
  // No allocation and no stdio between fork and exec: the digits are written by hand.
  char digits[24];
  int count = 0;
  for (long pid = static_cast<long>(getpid()); pid > 0 && count < 20; pid /= 10) {
    digits[count++] = static_cast<char>('0' + pid % 10);
  }
  auto removeNamed = [&](const char* prefix) {
    char path[64];
    int at = 0;
    for (const char* p = prefix; *p != '\0'; ++p) path[at++] = *p;
    for (int i = count - 1; i >= 0; --i) path[at++] = digits[i];
    path[at] = '\0';
    unlink(path);
  };
  removeNamed("/dev/shm/faketime_shm_");
  removeNamed("/dev/shm/sem.faketime_sem_");
}

std::string FakeTimeShellPrefix(const std::string& moment) {
  const std::vector<std::pair<std::string, std::string>> variables = FakeTimeVariables(moment);
  if (variables.empty()) return {};
  // A small shell of its own removes the leftovers of its process id, then becomes (through
  // env, which keeps the id) the program with the variables set.
  std::string prefix =
      "sh -c 'rm -f /dev/shm/faketime_shm_$$ /dev/shm/sem.faketime_sem_$$; exec env \"$@\"' sh ";
  for (const auto& [name, value] : variables) prefix += ShellQuoted(name + "=" + value) + " ";
  return prefix;
}

}  // namespace kivo::test
