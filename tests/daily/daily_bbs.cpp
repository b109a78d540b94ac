/*
 * Lays out an installation on disk, runs kivo on it at a faked date and reads back what the run
 * left behind. The constructor writes a default set of files; the Write functions replace one file
 * at a time, so they must come before the run they are meant to affect. State, Base and Log read
 * the disk anew at each call, so results belong to the latest run. The free functions reduce
 * message texts and logs to values a test can compare.
 */
#include "tests/daily/daily_bbs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "platform/result_code.h"
#include "tests/support/test_bbs.h"

namespace kivo::test {

DailyBbs::DailyBbs() : DailyBbs(std::filesystem::temp_directory_path()) {}

DailyBbs::DailyBbs(const std::filesystem::path& base) : root_(base) {
  // Making TPL also makes work(), and MSGBASE also makes RA, so the directories exist before the
  // writers below need them.
  std::filesystem::create_directories(work() / "TPL");
  std::filesystem::create_directories(msgBase());
  WriteConfig({});
  WriteConfigRa({});
  WriteRaLog("");
  WriteUsers({});
}

void DailyBbs::WriteConfig(const std::function<void(ConfigBuilder&)>& edit) {
  ConfigBuilder builder;
  // Paths as the engine sees them: RunOn maps C: to drive(), so the template directory here must
  // stay the one WriteTemplate fills.
  builder.sysopName(kSysop)
      .systemName("Daily Test BBS")
      .raPath("C:\\RA")
      .templateDir("C:\\KIVO\\TPL\\")
      .defaultAreas("H001", "H002");
  // Runs last so that it can override a default; the constructor's {} is an empty function and is
  // skipped. Edits of an earlier call are not kept, as the builder is new.
  if (edit) edit(builder);
  builder.WriteTo(work());
}

void DailyBbs::WriteConfigRa(const std::function<void(ConfigRaBuilder&)>& edit) {
  ConfigRaBuilder builder;
  builder.msgBasePath("C:\\RA\\MSGBASE\\").logFileName("C:\\RA\\RA.LOG");
  if (edit) edit(builder);
  builder.WriteTo(drive() / "RA");
}

void DailyBbs::WriteUsers(const std::vector<UserSpec>& users) const {
  UsersBuilder builder;
  for (const UserSpec& user : users) builder.Add(user);
  builder.WriteTo(usersFile());
}

void DailyBbs::WriteTemplate(const std::string& name, const std::vector<std::string>& lines) const {
  WriteTemplateFile(work() / "TPL" / name, lines);
}

void DailyBbs::WriteRaLog(const std::string& text) const {
  WriteFileText(drive() / "RA" / "RA.LOG", text);
}

KivoResult DailyBbs::RunOn(const std::string& date,
                           std::optional<std::chrono::microseconds> killAfter) const {
  KivoRun run;
  run.cwd = work();
  run.env = {{"KIVO_DRIVES", "C=" + drive().string()}};
  // With the leading @ libfaketime starts the clock at this moment and lets it run on, instead of
  // freezing it.
  run.fakeTime = "@" + date + " 09:00:00";
  run.killAfter = killAfter;
  return RunKivo(run);
}

void DailyBbs::SetUpOn(const std::string& date) const {
  const KivoResult result = RunOn(date);
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks
  // HasFatalFailure().
  ASSERT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(std::filesystem::exists(work() / "KIVO.DAT"));
}

OwnedRecord<StateRecord> DailyBbs::State() const {
  OwnedRecord<StateRecord> state;
  const std::vector<uint8_t> bytes = ReadFileBytes(work() / "KIVO.DAT");
  EXPECT_EQ(bytes.size(), StateRecord::kSize);
  // Bounded by the smaller size, so a file of the wrong length fails the check above without
  // overrunning the record.
  std::copy_n(bytes.begin(), std::min(bytes.size(), StateRecord::kSize), state->data());
  return state;
}

void DailyBbs::EditState(const std::function<void(StateRecord&)>& edit) const {
  OwnedRecord<StateRecord> state = State();
  edit(state.view());
  WriteFileBytes(work() / "KIVO.DAT",
                 std::vector<uint8_t>(state.bytes().begin(), state.bytes().end()));
}

readers::HudsonBase DailyBbs::Base() const {
  readers::HudsonBase base = readers::ReadHudsonBase(msgBase());
  // A pass that posted nothing leaves no base behind; any base there must be consistent.
  if (base.HasProblem(readers::HudsonCheck::kMissingFile)) return {};
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  return base;
}

std::vector<readers::HudsonMessage> DailyBbs::Board(int board) const {
  std::vector<readers::HudsonMessage> messages;
  // The loop keeps the temporary base alive because messages is a data member; a reference
  // returned by an accessor would not extend its life before C++23.
  for (const readers::HudsonMessage& m : Base().messages) {
    if (m.board == board && !m.deleted()) messages.push_back(m);
  }
  return messages;
}

std::vector<LogEntry> DailyBbs::Log() const {
  std::vector<LogEntry> entries;
  const std::filesystem::path file = work() / "KIVO.LOG";
  if (!std::filesystem::exists(file)) return entries;
  const std::string text = ReadFileText(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // Past an unterminated last line this exceeds the size, which ends the loop.
    start = end + 2;
    // "> 24-Dec 09:00:00 KV01 text"
    const size_t tag = line.find(" KV0");
    if (line.empty() || tag == std::string::npos) continue;
    // In the sample line tag is 17 and blank is 22, so the text starts at 23. A tag with nothing
    // behind it still gives an entry, with empty text.
    const size_t blank = line.find(' ', tag + 1);
    entries.push_back({line[0], blank == std::string::npos ? "" : line.substr(blank + 1)});
  }
  return entries;
}

std::vector<std::string> DailyBbs::LogTexts() const {
  std::vector<std::string> texts;
  for (const LogEntry& entry : Log()) texts.push_back(entry.text);
  return texts;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\r', start);
    // "a\rb\r" gives "a", "b" and "", and an empty text gives one empty line, so the result is
    // never empty.
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Body(const readers::HudsonMessage& message) {
  std::vector<std::string> lines = TextLines(message.text);
  const auto tear = std::find(lines.begin(), lines.end(), "--- KIVO v1.31+");
  EXPECT_NE(tear, lines.end()) << message.text;
  EXPECT_TRUE(tear != lines.begin() && (tear - 1)->empty()) << message.text;
  // There is no line before the tear line to cut at, so the lines are returned whole; the checks
  // above have already failed the test.
  if (tear == lines.end() || tear == lines.begin()) return lines;
  return std::vector<std::string>(lines.begin(), tear - 1);
}

std::vector<std::string> Recipients(const std::vector<readers::HudsonMessage>& messages) {
  std::vector<std::string> names;
  for (const readers::HudsonMessage& m : messages) names.push_back(m.to);
  return names;
}

std::string DayBefore(const std::string& date) {
  using namespace std::chrono;
  const year_month_day day{year(std::stoi(date.substr(0, 4))),
                           month(static_cast<unsigned>(std::stoi(date.substr(5, 2)))),
                           std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(8, 2))))};
  // Going through sys_days carries over months and years: 1996-03-01 gives 1996-02-29.
  const year_month_day before{sys_days(day) - days(1)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(before.year()),
                static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
  return text;
}

int CountLog(const std::vector<std::string>& log, const std::string& text) {
  return static_cast<int>(std::count(log.begin(), log.end(), text));
}

}  // namespace kivo::test
