// The installation the posting tests run in: a temporary directory that is the current
// directory (KIVO.CFG, KIVO.DAT, KIVO.LOG, SCAN.TMP, BDAY.TMP) and drive C: (templates in
// C:\TPL, the Hudson base and USERS.BBS in C:\MSGBASE, JAM bases in C:\JAM, attachments in
// C:\ATTACH), a fake clock, and a message area that records what it is given.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/state_record.h"
#include "engine/status_box.h"
#include "msgbase/message.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"
#include "tools/users_builder.h"

namespace kivo::test {

// Saturday 1 March 2025, 13:45:10.
LocalDateTime PostingMoment();

class PostingBbs {
 public:
  // Sysop "Sys Op" of "Test BBS", default areas H001 (sysop) and H002 (user); the caller John
  // Smith at record 1 of USERS.BBS (record 0 is Someone Else); reportTo the sysop; every
  // message number 1.
  PostingBbs();

  const std::filesystem::path& root() const { return dir_.path(); }
  FakeClock& clock() { return clock_; }

  // The configuration; WriteConfig saves it as KIVO.CFG.
  ConfigBuilder& config() { return config_; }
  void WriteConfig() const;

  OwnedRecord<StateRecord> State() const;
  void EditState(const std::function<void(StateRecord&)>& edit) const;

  // USERS.BBS in C:\MSGBASE.
  std::vector<UserSpec>& users() { return users_; }
  void WriteUsers() const;
  std::filesystem::path UsersFile() const { return root() / "MSGBASE" / "USERS.BBS"; }

  // C:\TPL\<name>; the lines are joined with CR LF (and the last one ends with CR LF).
  void WriteTemplate(const std::string& name, const std::vector<std::string>& lines) const;

  // The log's lines without their time stamp: the marker, a blank, the text.
  std::vector<std::string> Log() const;
  // The Result row of the status box.
  std::string ResultRow() const;

  readers::HudsonBase Hudson() const;
  // An empty JAM base C:\JAM\<name>; "JC:\JAM\<name>" is its area.
  void MakeJamBase(const std::string& name) const;
  readers::JamBase Jam(const std::string& name) const;

  // The screen the posting under test draws on.
  EngineScreen& Screen() { return screen_; }

 private:
  EngineScreen screen_;
  TempDir dir_;
  ScopedCwd cwd_;
  ScopedEnv drives_;
  FakeClock clock_;
  ScopedClock scopedClock_;
  ConfigBuilder config_;
  std::vector<UserSpec> users_;
};

// The text of every line of a message's text, in order (a control line begins with
// character 1); loose text pieces are left out.
std::vector<std::string> LineTexts(const MessageText& text);

}  // namespace kivo::test
