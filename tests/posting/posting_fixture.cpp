/*
 * Builds a throwaway installation on disk and reads it back for the posting tests. The constructor
 * makes the directories, then writes the configuration, the state record and the user list, so a
 * test can change one of them and save it again before it posts. State, log and message bases are
 * read from the files afresh at each call, while the result row comes from the in-memory screen.
 */
#include "tests/posting/posting_fixture.h"

#include <sstream>

#include "engine/status_box.h"
#include "platform/memory_screen.h"
#include "platform/text_screen.h"
#include "tests/support/test_bbs.h"

namespace kivo::test {

LocalDateTime PostingMoment() {
  LocalDateTime t;
  t.year = 2025;
  t.month = 3;
  t.day = 1;
  t.hour = 13;
  t.minute = 45;
  t.second = 10;
  t.hundredths = 0;
  t.dayOfWeek = 6;
  return t;
}

// The directory has to exist before the members that use its path. dir_ is declared ahead of cwd_
// and drives_, and initialization follows the declaration order, not this list.
PostingBbs::PostingBbs()
    : cwd_(dir_.path()),
      drives_("KIVO_DRIVES", "C=" + dir_.path().string()),
      clock_(PostingMoment()),
      scopedClock_(clock_) {
  for (const char* sub : {"TPL", "MSGBASE", "JAM", "ATTACH", "UPLOADS"}) {
    std::filesystem::create_directory(root() / sub);
  }
  config_.systemName("Test BBS")
      .sysopName("Sys Op")
      .templateDir("C:\\TPL\\")
      .defaultAreas("H001", "H002");
  WriteConfig();

  OwnedRecord<StateRecord> state = CreateStateFile("C:\\ATTACH\\", "C:\\MSGBASE\\");
  StateRecord& s = state.view();
  s.setUserName("John Smith");
  s.setUserRecordNo(1);
  s.setUserSecurity(20);
  s.setUserCalls(7);
  s.setUserLanguage(1);
  s.setUserSex(1);
  s.setUserBirthDate("12-25-60");
  s.setReportTo("Sys Op");
  s.setEventMsgNo(1);
  s.setTimesOnMsgNo(1);
  s.setKeywordMsgNo(1);
  s.setNthCallMsgNo(1);
  s.setMonthlyMsgNo(1);
  s.setYearlyMsgNo(1);
  s.setRegularMsgNo(1);
  s.setSubsMsgNo(1);
  WriteStateRecord(s);

  // The list order gives the record numbers, so the caller has to stay second to match
  // setUserRecordNo(1) above.
  users_.push_back({.name = "Someone Else", .security = 50});
  users_.push_back({.name = "John Smith", .security = 20, .calls = 7, .birthDate = "12-25-60"});
  WriteUsers();
}

void PostingBbs::WriteConfig() const { config_.WriteTo(root()); }

OwnedRecord<StateRecord> PostingBbs::State() const {
  OwnedRecord<StateRecord> state;
  if (!ReadStateRecord(state.view()).ok()) throw std::runtime_error("KIVO.DAT unreadable");
  return state;
}

// Reads the whole record, lets edit change it and writes it back, so fields that edit leaves alone
// keep what the last post stored.
void PostingBbs::EditState(const std::function<void(StateRecord&)>& edit) const {
  OwnedRecord<StateRecord> state = State();
  edit(state.view());
  WriteStateRecord(state.view());
}

void PostingBbs::WriteUsers() const {
  UsersBuilder builder;
  for (const UserSpec& user : users_) builder.Add(user);
  builder.WriteTo(UsersFile());
}

void PostingBbs::WriteTemplate(const std::string& name,
                               const std::vector<std::string>& lines) const {
  WriteTemplateFile(root() / "TPL" / name, lines);
}

std::vector<std::string> PostingBbs::Log() const { return KivoLogTexts(root() / "KIVO.LOG"); }

std::string PostingBbs::ResultRow() const {
  const std::vector<std::string> rows = DumpText(screen_.model());
  std::string row = rows.at(5);
  // Cuts the first 12 columns; together with the blank trimming below, a row with nothing after
  // them gives an empty string.
  row.erase(0, 12);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

readers::HudsonBase PostingBbs::Hudson() const {
  return readers::ReadHudsonBase(root() / "MSGBASE");
}

void PostingBbs::MakeJamBase(const std::string& name) const {
  MakeEmptyJamBase(root() / "JAM" / name);
}

readers::JamBase PostingBbs::Jam(const std::string& name) const {
  return readers::ReadJamBase(root() / "JAM" / name);
}

std::vector<std::string> LineTexts(const MessageText& text) {
  std::vector<std::string> lines;
  for (const MessageText::Piece& piece : text.pieces()) {
    if (piece.kind != MessageText::PieceKind::kText) lines.push_back(piece.text);
  }
  return lines;
}

}  // namespace kivo::test
