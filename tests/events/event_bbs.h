// The installation the end-to-end event scenarios run the built engine in, made with the
// tools' builders:
//
//   <root>/KIVO          C:\KIVO, the engine's current directory: KIVO.CFG, EXCLUDE.CTL,
//                        KIVO.DAT, KIVO.LOG; templates in C:\KIVO\TPL
//   <root>/RA            C:\RA: CONFIG.RA and the log RA.LOG
//   <root>/RA/MSGBASE    C:\RA\MSGBASE: USERS.BBS and the Hudson base
//   <root>/RA/JAM        C:\RA\JAM: the JAM base LOCAL (area "JC:\RA\JAM\LOCAL")
//
// Drive C: is mapped to <root> through KIVO_DRIVES for every run. The sysop is "Sam Sysop" of
// "Event Test BBS"; USERS.BBS holds "Someone Else" at record 0 and the caller "John Smith"
// (security 10, 7 calls) at record 1.
//
// A slot made active with SysopSlot or UserSlot gets a template of its own whose one line
// names it and the values the posting filled in, so that a message read back from the base
// tells which slot, which addressee and which caller it was posted for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/message_kinds.h"
#include "common/state_record.h"
#include "tests/support/kivo_run.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/ra_log_builder.h"
#include "tools/users_builder.h"

namespace kivo::test {

// A message read back from a base.
struct PostedMessage {
  std::string area;  // "H" and the board number, or "J" and the JAM base's name
  uint32_t number = 0;
  std::string from, to, subject;
  std::string text;  // lines end with CR; without the line end the writer adds at the save
  bool operator==(const PostedMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PostedMessage& m);

class EventBbs {
 public:
  static constexpr const char* kSysop = "Sam Sysop";
  static constexpr const char* kCaller = "John Smith";
  static constexpr const char* kJamArea = "JC:\\RA\\JAM\\LOCAL";
  // The moment of every run: 20 December 2026, 10:00.
  static constexpr const char* kRunTime = "@2026-12-20 10:00:00";

  EventBbs();

  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path work() const { return root_ / "KIVO"; }

  ConfigBuilder& config() { return config_; }
  ConfigRaBuilder& configRa() { return configRa_; }
  // The users as the constructor wrote them; WriteUsers replaces USERS.BBS.
  const std::vector<UserSpec>& users() const { return users_; }
  void WriteUsers(const std::vector<UserSpec>& users);
  std::filesystem::path UsersFile() const { return root_ / "RA" / "MSGBASE" / "USERS.BBS"; }
  void WriteExclude(const std::vector<std::string>& names) const;

  // The sysop part (or the user part) of slot n of `kind` active, posted into `area` from the
  // slot's default template, which this writes: "<TEMPLATE NAME> to %SYSOPNAME% about
  // %USERNAME%" for a report, "<TEMPLATE NAME> for %USERNAME%" for a user message.
  void SysopSlot(ConfigKind kind, int n, const std::string& area = "H001");
  void UserSlot(ConfigKind kind, int n, const std::string& area = "H002");
  // C:\KIVO\TPL\<name>, one CR LF line per entry.
  void WriteTemplate(const std::string& name, const std::vector<std::string>& lines) const;

  // Appends a caller's session to RA.LOG.
  void AppendSession(const RaLogBuilder& log) const;

  // Writes KIVO.CFG and CONFIG.RA from the builders and runs the engine once; `unprivileged`:
  // as a user the file modes bind (KivoRun::unprivilegedTree, the whole installation).
  KivoResult Run(bool unprivileged = false);

  // Every message of the Hudson base in the order of its message numbers, then every message
  // of the JAM base. The bases must be consistent: a problem fails the test.
  std::vector<PostedMessage> Posted() const;
  // The texts of KIVO.LOG's lines without their time stamp: "> " or "! " and the text; an
  // empty line stays empty.
  std::vector<std::string> LogTexts() const;
  OwnedRecord<StateRecord> State() const;
  // A counter of KIVO.DAT by its metastring name.
  uint16_t Counter(const std::string& name) const;

 private:
  TempDir root_;
  ConfigBuilder config_;
  ConfigRaBuilder configRa_;
  std::vector<UserSpec> users_;
};

// The text of a local message with the given body lines, as the engine stores it: each body
// line ended by CR, an empty line, then the tear line without a line end.
std::string LocalText(const std::vector<std::string>& body);

// The body line of a slot's template (see EventBbs::SysopSlot) once expanded.
std::string SysopBody(ConfigKind kind, int n, const std::string& reportTo,
                      const std::string& user = EventBbs::kCaller);
std::string UserBody(ConfigKind kind, int n, const std::string& user = EventBbs::kCaller);

// A session of the caller in log style 0 at 10:mm of 20 December, opened with his "on-line at"
// line; the test adds what he did.
RaLogBuilder SessionOf(const std::string& name, int minute);

}  // namespace kivo::test
