// A RemoteAccess installation for the scanner's tests, built with the tools' builders:
//
//   <root>/bbs             the engine's directory, the current directory while the object lives:
//                          KIVO.CFG, EXCLUDE.CTL, KIVO.DAT, KIVO.LOG
//   <root>/ra              drive C:'s \RA: CONFIG.RA and the log RA.LOG
//   <root>/ra/msgbase      C:\RA\MSGBASE: USERS.BBS
//
// Drive C: is mapped to <root> through KIVO_DRIVES, so CONFIG.RA holds DOS paths as a real one
// does. Context() gives a run context as start-up leaves it (configuration, CONFIG.RA, the log
// path, the session part of the state record reset), on which a test runs the pass or one of
// its tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/state_record.h"
#include "engine/run_context.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/ra_log_builder.h"
#include "tools/users_builder.h"

namespace kivo::test {

class Installation {
 public:
  static constexpr const char* kLogPath = "C:\\RA\\RA.LOG";

  // CONFIG.RA with C:\RA\MSGBASE, C:\RA\FILES and C:\RA\RA.LOG; KIVO.CFG at its creation
  // values; USERS.BBS holding "John Smith"; no log, no EXCLUDE.CTL.
  Installation();
  ~Installation();

  ConfigBuilder& config() { return config_; }
  ConfigRaBuilder& configRa() { return configRa_; }

  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path work() const { return root_ / "bbs"; }
  std::filesystem::path logFile() const { return root_ / "ra" / "RA.LOG"; }
  std::filesystem::path usersFile() const { return root_ / "ra" / "msgbase" / "USERS.BBS"; }

  void WriteLog(const RaLogBuilder& log, const std::string& lineEnd = "\r\n") const;
  void WriteLogText(const std::string& text) const;
  void WriteUsers(const UsersBuilder& users) const;
  void WriteExclude(const std::vector<std::string>& lines,
                    const std::string& lineEnd = "\r\n") const;

  // Writes KIVO.CFG (its raPath naming C:\RA) and CONFIG.RA from the builders.
  void WriteInstallation();
  // WriteInstallation() and the context of a run.
  std::unique_ptr<RunContext> Context();
  // Context() with the per-caller pass run on it.
  std::unique_ptr<RunContext> RunPass();

  // KIVO.DAT as the engine left it.
  OwnedRecord<StateRecord> State() const;
  // The texts of KIVO.LOG's lines, each without its time-stamped prefix ("> " or "! " is kept
  // as the first two characters); an empty line stays empty.
  std::vector<std::string> LogTexts() const;
  // The text of the status box's Result row on the run's screen.
  static std::string ResultText(const RunContext& ctx);

 private:
  TempDir root_;
  ScopedEnv drives_;
  ScopedCwd cwd_;
  ConfigBuilder config_;
  ConfigRaBuilder configRa_;
};

}  // namespace kivo::test
