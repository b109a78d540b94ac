/*
 * Builds a small BBS installation in a temporary directory, runs the engine on it and reads back
 * what the run left. Templates, users, the exclude list and sessions go to disk at once, while the
 * two configurations stay in their builders until Run writes them, so a test may change them up to
 * that call. The reading methods open the files anew each time and so show the state after the
 * latest run. The free functions at the end give the texts to expect and must keep the wording of
 * the templates written here.
 */
#include "tests/events/event_bbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "tests/support/test_bbs.h"
#include "tools/hudson_reader.h"
#include "tools/jam_base_builder.h"
#include "tools/jam_reader.h"

namespace kivo::test {

namespace {

// The line end a writer puts behind the last line at the save belongs to the base's format
// (a Hudson CR, a JAM CR LF), not to what the engine posted.
std::string WithoutFinalLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  // Every trailing CR and LF goes, not just one pair, so empty lines at the very end of a message
  // are not seen by a comparison.
  return text;
}

// Pads to three digits, so board 1 gives "H001", the form the tests pass as an area.
std::string AreaOfBoard(int board) {
  char text[8];
  std::snprintf(text, sizeof text, "H%03d", board);
  return text;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const PostedMessage& m) {
  std::string text = m.text;
  // A bare CR would send a terminal back to the start of the line and hide the text, so a copy is
  // printed with a bar for each line end.
  std::replace(text.begin(), text.end(), '\r', '|');
  return out << "{" << m.area << " #" << m.number << " from \"" << m.from << "\" to \"" << m.to
             << "\" subject \"" << m.subject << "\" text \"" << text << "\"}";
}

EventBbs::EventBbs() {
  std::filesystem::create_directories(work() / "TPL");
  std::filesystem::create_directories(root() / "RA" / "MSGBASE");
  std::filesystem::create_directories(root() / "RA" / "JAM");
  std::filesystem::create_directories(root() / "RA" / "FILES");
  // Posted reads the JAM base on every call, so an empty one has to exist even when a test never
  // posts into it.
  WriteEmptyJamBase(root() / "RA" / "JAM" / "LOCAL");

  config_.systemName("Event Test BBS")
      .sysopName(kSysop)
      .raPath("C:\\RA")
      .templateDir("C:\\KIVO\\TPL\\")
      .defaultAreas("H001", "H002");
  // These paths must match the directories made above once C: is mapped to the root. Log style 0
  // must match the style SessionOf builds its sessions in.
  configRa_.msgBasePath("C:\\RA\\MSGBASE\\")
      .fileAttachPath("C:\\RA\\FILES\\")
      .logFileName("C:\\RA\\RA.LOG")
      .passwordAttempts(3)
      .logStyle(0);
  // The order sets the record numbers: the caller is record 1, which tests rely on when they
  // change users[1].
  WriteUsers({{.name = "Someone Else", .security = 50, .calls = 300},
              {.name = kCaller, .security = 10, .calls = 7}});
  WriteFileText(root() / "RA" / "RA.LOG", "");
}

void EventBbs::WriteUsers(const std::vector<UserSpec>& users) {
  // Kept in step with the file, so users() returns the list written last.
  users_ = users;
  UsersBuilder builder;
  for (const UserSpec& user : users) builder.Add(user);
  builder.WriteTo(UsersFile());
}

void EventBbs::WriteExclude(const std::vector<std::string>& names) const {
  WriteExcludeList(work() / "EXCLUDE.CTL", names);
}

void EventBbs::SysopSlot(ConfigKind kind, int n, const std::string& area) {
  // The same name goes into the slot and onto the file, so the engine finds the template. The
  // metastrings stay unexpanded here for the engine to fill in.
  const std::string name = DefaultSysopTemplate(kind, n);
  config_.sysopMessage(kind, n, area, name);
  WriteTemplate(name, {name + " to %SYSOPNAME% about %USERNAME%"});
}

void EventBbs::UserSlot(ConfigKind kind, int n, const std::string& area) {
  const std::string name = DefaultUserTemplate(kind, n);
  config_.userMessage(kind, n, area, name);
  WriteTemplate(name, {name + " for %USERNAME%"});
}

void EventBbs::WriteTemplate(const std::string& name, const std::vector<std::string>& lines) const {
  WriteTemplateFile(work() / "TPL" / name, lines);
}

void EventBbs::AppendSession(const RaLogBuilder& log) const {
  log.AppendTo(root() / "RA" / "RA.LOG");
}

KivoResult EventBbs::Run(bool unprivileged) {
  // Written on every run, so a change made through config() between two runs takes effect in the
  // second.
  config_.WriteTo(work());
  configRa_.WriteTo(root() / "RA");
  KivoRun run{work(), {{"KIVO_DRIVES", "C=" + root().string()}}, {}, kRunTime};
  if (unprivileged) run.unprivilegedTree = root();
  return RunKivo(run);
}

std::vector<PostedMessage> EventBbs::Posted() const {
  std::vector<PostedMessage> posted;
  // The constructor puts only USERS.BBS in this directory, so without MSGINFO.BBS there is no
  // Hudson base to read and nothing counts as posted there.
  if (std::filesystem::exists(root() / "RA" / "MSGBASE" / "MSGINFO.BBS")) {
    const readers::HudsonBase hudson = readers::ReadHudsonBase(root() / "RA" / "MSGBASE");
    EXPECT_TRUE(hudson.consistent()) << hudson.ProblemsText();
    std::vector<readers::HudsonMessage> messages = hudson.messages;
    // Sorts by message number, so the result doesn't depend on the order in which the reader
    // returns the messages.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    for (const readers::HudsonMessage& m : messages) {
      if (m.deleted()) continue;
      posted.push_back(
          {AreaOfBoard(m.board), m.number, m.from, m.to, m.subject, WithoutFinalLineEnd(m.text)});
    }
  }
  const readers::JamBase jam = readers::ReadJamBase(root() / "RA" / "JAM" / "LOCAL");
  EXPECT_TRUE(jam.consistent()) << jam.ProblemsText();
  for (const readers::JamMessage& m : jam.messages) {
    if (m.deleted()) continue;
    posted.push_back(
        {"JLOCAL", m.number, m.from(), m.to(), m.subject(), WithoutFinalLineEnd(m.text)});
  }
  return posted;
}

std::vector<std::string> EventBbs::LogTexts() const { return KivoLogTexts(work() / "KIVO.LOG"); }

OwnedRecord<StateRecord> EventBbs::State() const {
  OwnedRecord<StateRecord> state;
  const std::vector<uint8_t> bytes = ReadFileBytes(work() / "KIVO.DAT");
  EXPECT_EQ(bytes.size(), StateRecord::kSize);
  // Copies only a file of the exact size, as a longer one would overrun the record. Otherwise the
  // check above has already failed the test and the record stays as it was constructed.
  if (bytes.size() == StateRecord::kSize) {
    std::copy(bytes.begin(), bytes.end(), state.bytes().begin());
  }
  return state;
}

uint16_t EventBbs::Counter(const std::string& name) const {
  const std::optional<int> index = CounterIndex(name);
  EXPECT_TRUE(index.has_value()) << name;
  // An unknown name gives 0, but the check above has failed the test by then, so a comparison with
  // 0 can't hide a misspelt name.
  return index ? State()->counter(*index) : 0;
}

std::string LocalText(const std::vector<std::string>& body) {
  std::string text;
  for (const std::string& line : body) text += line + "\r";
  return text + "\r--- KIVO v1.31+";
}

std::string SysopBody(ConfigKind kind, int n, const std::string& reportTo,
                      const std::string& user) {
  return DefaultSysopTemplate(kind, n) + " to " + reportTo + " about " + user;
}

std::string UserBody(ConfigKind kind, int n, const std::string& user) {
  return DefaultUserTemplate(kind, n) + " for " + user;
}

RaLogBuilder SessionOf(const std::string& name, int minute) {
  // The time is set before Session, so that the opening line already carries it.
  RaLogBuilder log(0);
  log.At(20, 12, 10, minute, 0).Session(name);
  return log;
}

}  // namespace kivo::test
