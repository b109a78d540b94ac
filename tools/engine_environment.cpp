/*
 * Filters the inherited environment before appending TASK and KIVO_DRIVES, so neither name occurs
 * twice and an inherited RA or KIVO_SCREEN_DUMP cannot change how the engine runs.
 */
#include "tools/engine_environment.h"

extern char** environ;

namespace kivo {

std::vector<std::string> NodeOneEnvironment(const std::filesystem::path& driveC) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name != "TASK" && name != "RA" && name != "KIVO_DRIVES" && name != "KIVO_SCREEN_DUMP") {
      env.push_back(text);
    }
  }
  env.push_back("TASK=1");
  env.push_back("KIVO_DRIVES=C=" + driveC.string());
  return env;
}

}  // namespace kivo
