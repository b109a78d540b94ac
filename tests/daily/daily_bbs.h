// An installation for the daily-pass tests, on a drive C: mapped to a temporary directory:
//
//   C:\KIVO\          the engine's directory (KIVO.CFG, KIVO.DAT, KIVO.LOG; a run's cwd)
//   C:\KIVO\TPL\      the message templates
//   C:\RA\CONFIG.RA   naming the log C:\RA\RA.LOG (empty: no caller) and the message base
//   C:\RA\MSGBASE\    USERS.BBS and the Hudson base the messages go to
//
// The configuration starts with sysop "Sysop Name", the templates directory and the default
// areas: sysop reports on Hudson board 1, user messages on board 2.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/state_record.h"
#include "tests/support/kivo_run.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/hudson_reader.h"
#include "tools/users_builder.h"

namespace kivo::test {

inline constexpr const char* kSysop = "Sysop Name";
inline constexpr int kSysopBoard = 1;
inline constexpr int kUserBoard = 2;

struct LogEntry {
  char marker = 0;   // '>' or '!'
  std::string text;  // behind the node tag
};

class DailyBbs {
 public:
  DailyBbs();
  // The installation in a new directory below `base`.
  explicit DailyBbs(const std::filesystem::path& base);

  std::filesystem::path drive() const { return root_.path(); }
  std::filesystem::path work() const { return drive() / "KIVO"; }
  std::filesystem::path msgBase() const { return drive() / "RA" / "MSGBASE"; }
  std::filesystem::path usersFile() const { return msgBase() / "USERS.BBS"; }

  // Rewrites KIVO.CFG from the defaults after `edit`.
  void WriteConfig(const std::function<void(ConfigBuilder&)>& edit);
  // Rewrites CONFIG.RA from the defaults after `edit`.
  void WriteConfigRa(const std::function<void(ConfigRaBuilder&)>& edit);
  void WriteUsers(const std::vector<UserSpec>& users) const;
  // A template in C:\KIVO\TPL\, its lines ended by CR LF.
  void WriteTemplate(const std::string& name, const std::vector<std::string>& lines) const;
  void WriteRaLog(const std::string& text) const;

  // Runs kivo on `date` ("1996-12-24") at 09:00 under libfaketime.
  // With `killAfter`, the run is killed with SIGKILL that long after its start when it still
  // runs then.
  KivoResult RunOn(const std::string& date,
                   std::optional<std::chrono::microseconds> killAfter = std::nullopt) const;
  // The first run of a new system on `date`, which creates KIVO.DAT (so the daily procedures
  // wait for the next day). Fails the test when the run fails.
  void SetUpOn(const std::string& date) const;

  OwnedRecord<StateRecord> State() const;
  void EditState(const std::function<void(StateRecord&)>& edit) const;

  readers::HudsonBase Base() const;
  // The messages of one board, in the base's order.
  std::vector<readers::HudsonMessage> Board(int board) const;
  std::vector<LogEntry> Log() const;
  // The texts of the log lines, in order.
  std::vector<std::string> LogTexts() const;

 private:
  TempDir root_;
};

// The lines of a message text: split at each carriage return.
std::vector<std::string> TextLines(const std::string& text);
// The body of a message the engine posted: its lines before the empty line and the tear line
// that end every message.
std::vector<std::string> Body(const readers::HudsonMessage& message);
// The addressees of the messages, in order.
std::vector<std::string> Recipients(const std::vector<readers::HudsonMessage>& messages);
// The date ("YYYY-MM-DD") of the day before `date`.
std::string DayBefore(const std::string& date);
// How many log lines have exactly `text`.
int CountLog(const std::vector<std::string>& log, const std::string& text);

}  // namespace kivo::test
