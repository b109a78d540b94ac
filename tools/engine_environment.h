// The environment a sample installation's engine runs with, as node 1's batch file starts it:
// the programs that run the built `kivo` on a generated BBS (the demo, the benchmarks) share it
// so that they run the engine alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kivo {

// This process's environment ("NAME=value" entries) without TASK, RA, KIVO_DRIVES and
// KIVO_SCREEN_DUMP, followed by TASK=1 and KIVO_DRIVES mapping drive C: to `driveC`.
std::vector<std::string> NodeOneEnvironment(const std::filesystem::path& driveC);

}  // namespace kivo
