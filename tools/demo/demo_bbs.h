// The demo's sample BBS, "Harbour Lights BBS", made with the tools' builders, and the callers
// the demo replays through its RemoteAccess log.
//
// Layout below the demo's directory, which drive C: maps to (KIVO_DRIVES):
//
//   KIVO/            C:\KIVO, the engine's directory: KIVO.CFG, EXCLUDE.CTL, and once the
//                    engine has run KIVO.DAT and KIVO.LOG
//   KIVO/TPL/        C:\KIVO\TPL, the message templates (copied from the starter templates)
//   RA/              C:\RA: CONFIG.RA and RemoteAccess's log RA.LOG
//   RA/MSGBASE/      C:\RA\MSGBASE: USERS.BBS and the Hudson message base
//   RA/JAM/WELCOME   C:\RA\JAM\WELCOME, a JAM area for the welcome letters
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/ra_log_builder.h"

namespace kivo::demo {

inline constexpr const char* kBbsName = "Harbour Lights BBS";
inline constexpr const char* kSysop = "Mike Harbour";
inline constexpr const char* kCoSysop = "Anna Deck";

// What the sample KIVO.CFG configures, one line a message slot, for the demo's introduction.
const std::vector<std::string>& ConfiguredMessages();

// Writes the sample BBS into the empty directory `root`, with the templates copied from
// `templateSource`. Throws std::runtime_error when a file cannot be written or a template
// is missing.
void WriteSampleBbs(const std::filesystem::path& root, const std::filesystem::path& templateSource);

// One caller: what the demo says about him and the session RemoteAccess logs.
struct DemoCaller {
  std::string name;
  std::string story;  // "a new user who uploads two files and loses the carrier"
  RaLogBuilder session;
};
// The callers in the order they call; an entry without a session stands for a second run of
// the engine with no new caller in the log.
std::vector<DemoCaller> DemoCallers();

// The parts of a USERS.BBS record the demo shows.
struct UserSummary {
  std::string name;
  uint16_t security = 0;
  int32_t calls = 0;
  bool operator==(const UserSummary&) const = default;
};
// The users of the USERS.BBS file `file` (empty when it cannot be read).
std::vector<UserSummary> ReadUserSummaries(const std::filesystem::path& file);

}  // namespace kivo::demo
