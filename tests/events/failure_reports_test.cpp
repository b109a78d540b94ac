// What the built engine tells the sysop when a file of the installation is in the way: the
// exit code, the lines on standard error and in KIVO.LOG, each naming the file and the reason,
// and that nothing of the caller's is lost. Cases where file modes matter run as a user the
// modes bind (see KivoRun::unprivilegedTree).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/events/event_bbs.h"

namespace kivo::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kCaller = EventBbs::kCaller;

// A welcome session of the caller with a sysop report into H001 and a user message into H002
// whose action changes the caller's security level to 20.
void ArrangeWelcome(EventBbs& bbs) {
  bbs.SysopSlot(ConfigKind::kWelcome, 1);
  bbs.UserSlot(ConfigKind::kWelcome, 1);
  bbs.config().slot(ConfigKind::kWelcome, 1, [](MessageConfig& m) {
    m.setSecLevelAction('C');
    m.setSecLevelValue(20);
  });
  bbs.AppendSession(SessionOf(kCaller, 5).NewUser().Logoff());
}

std::vector<std::string> Subjects(const std::vector<PostedMessage>& posted) {
  std::vector<std::string> subjects;
  for (const PostedMessage& m : posted) subjects.push_back(m.area + " " + m.subject);
  return subjects;
}

bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lines of standard error.
Lines ErrLines(const std::string& err) {
  Lines lines;
  size_t start = 0;
  while (start < err.size()) {
    const size_t end = err.find('\n', start);
    lines.push_back(err.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string UsersPathText(const EventBbs& bbs) {
  return "C:\\RA\\MSGBASE\\USERS.BBS (" + bbs.UsersFile().string() + ")";
}

// A USERS.BBS the run may read but not write: the caller is found and both messages are
// posted; only the action fails, and the log says which record of which file and why.
TEST(FailureReports, AReadOnlyUsersFilePostsTheCallersMessagesAndLogsTheFailedAction) {
  EventBbs bbs;
  ArrangeWelcome(bbs);
  const std::vector<uint8_t> usersBefore = ReadFileBytes(bbs.UsersFile());
  std::filesystem::permissions(bbs.UsersFile(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);

  const KivoResult run = bbs.Run(/*unprivileged=*/true);
  EXPECT_TRUE(ExitedWith(run, 0));
  EXPECT_EQ(Subjects(bbs.Posted()),
            (Lines{"H001 New User Report #1", "H002 Welcome to Event Test BBS"}));
  const Lines log = bbs.LogTexts();
  const auto posting = std::find(log.begin(), log.end(), "! Posting Welcome Message #1");
  ASSERT_NE(posting, log.end());
  EXPECT_EQ(Lines(posting, std::min(posting + 5, log.end())),
            (Lines{"! Posting Welcome Message #1",
                   "! Unable to write record #1 of C:\\RA\\MSGBASE\\USERS.BBS (access denied)",
                   "! No action carried out for this message.",
                   "! Users Security level Not altered", "> User message From: Sam Sysop saved"}));
  EXPECT_EQ(ReadFileBytes(bbs.UsersFile()), usersBefore);
  EXPECT_EQ(bbs.State()->lastSetSecurity(), 0);
  // The run's end says that something failed, on the screen, in the log and on standard error.
  EXPECT_EQ(ErrLines(run.err), (Lines{"kivo: 1 user record change failed, see KIVO.LOG"}));
  EXPECT_EQ(run.TextAt(13, 6), "1 user record change failed, see KIVO.LOG");
  EXPECT_TRUE(Contains(log, "! 1 user record change failed, see KIVO.LOG"));
}

// A USERS.BBS that is there but cannot be read: screen 8 names the path and the reason on the
// screen, on standard error and in the log, the run ends with the DOS error, and the session is
// given back: once the file can be read the next run posts the caller's messages.
TEST(FailureReports, AnUnreadableUsersFileEndsTheRunWithItsErrorAndKeepsTheSessionForTheNextRun) {
  EventBbs bbs;
  ArrangeWelcome(bbs);
  std::filesystem::permissions(bbs.UsersFile(), std::filesystem::perms::none);

  const KivoResult run = bbs.Run(/*unprivileged=*/true);
  EXPECT_TRUE(ExitedWith(run, 5));
  const Lines screen = {"Users.BBS NOT found in the specified directory",
                        "Path: " + UsersPathText(bbs), "Reason: access denied"};
  EXPECT_EQ(ErrLines(run.err),
            (Lines{"kivo: " + screen[0], "kivo: " + screen[1], "kivo: " + screen[2]}));
  const Lines log = bbs.LogTexts();
  for (const std::string& line : screen) EXPECT_TRUE(Contains(log, "! " + line)) << line;
  EXPECT_EQ(bbs.Posted(), std::vector<PostedMessage>{});

  std::filesystem::permissions(
      bbs.UsersFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const KivoResult again = bbs.Run(/*unprivileged=*/true);
  EXPECT_TRUE(ExitedWith(again, 0));
  EXPECT_EQ(Subjects(bbs.Posted()),
            (Lines{"H001 New User Report #1", "H002 Welcome to Event Test BBS"}));
}

// The mistakes a sysop makes when setting KIVO up by hand, each run once after a caller: the
// exit code, the lines on standard error, lines the log must hold (each naming the file or
// area and the reason) and the run's last Result text. "@" in a text stands for the
// installation's directory.
struct Mistake {
  std::string name;
  std::function<void(EventBbs&)> arrange;
  bool unprivileged;
  int exitCode;
  Lines err;
  Lines log;
  std::string result;
};

std::string WithRoot(std::string text, const EventBbs& bbs) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) {
    text.replace(at, 1, bbs.root().string());
  }
  return text;
}

void MakeReadOnly(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

TEST(FailureReports, EachMistakeNamesTheFileAndTheReason) {
  const Lines saveError = {
      "! Error saving Sysop message!", "! Either there is an error in your setup, the message",
      "! template doesn't exist, OR the msgbase is locked by", "! another process!"};
  // The four lines of a message not saved (a "Sysop" or "User" one) and the reason below them.
  auto withSaveError = [&](const std::string& what, Lines lines, const std::string& reason) {
    lines.push_back("! Error saving " + what + " message!");
    lines.insert(lines.end(), saveError.begin() + 1, saveError.end());
    lines.push_back("! Reason: " + reason);
    return lines;
  };
  const std::string hudsonDenied = "Hudson board 1 in C:\\RA\\MSGBASE\\: access denied";
  const std::string jamDenied = "JAM base C:\\RA\\JAM\\LOCAL: access denied";
  const std::vector<Mistake> mistakes = {
      {"a message base directory the run may not write",
       [](EventBbs& bbs) { MakeReadOnly(bbs.root() / "RA" / "MSGBASE"); },
       true,
       0,
       {"kivo: 2 of 2 posts failed, see KIVO.LOG"},
       withSaveError("Sysop",
                     {"! Unable to open Msg base : H001C:\\RA\\MSGBASE\\ (" + hudsonDenied + ")"},
                     hudsonDenied),
       "2 of 2 posts failed, see KIVO.LOG"},
      {"a JAM base the run may not write",
       [](EventBbs& bbs) {
         bbs.config().slot(ConfigKind::kWelcome, 1, [](MessageConfig& m) {
           m.setSysopArea(EventBbs::kJamArea);
           m.setUserArea(EventBbs::kJamArea);
         });
         for (const auto& file : std::filesystem::directory_iterator(bbs.root() / "RA" / "JAM")) {
           MakeReadOnly(file.path());
         }
       },
       true,
       0,
       {"kivo: 2 of 2 posts failed, see KIVO.LOG"},
       withSaveError("User",
                     {"! Unable to open Msg base : JC:\\RA\\JAM\\LOCAL (" + jamDenied + ")"},
                     jamDenied),
       "2 of 2 posts failed, see KIVO.LOG"},
      {"a template directory that is not there",
       [](EventBbs& bbs) { bbs.config().templateDir("C:\\KIVO\\NOTPL\\"); },
       false,
       0,
       {"kivo: 2 of 2 posts failed, see KIVO.LOG"},
       {"! Msg template file does NOT exist! (C:\\KIVO\\NOTPL\\" +
            DefaultSysopTemplate(ConfigKind::kWelcome, 1) + ": directory not found)",
        "! Msg template file does NOT exist! (C:\\KIVO\\NOTPL\\" +
            DefaultUserTemplate(ConfigKind::kWelcome, 1) + ": directory not found)",
        "! 2 of 2 posts failed, see KIVO.LOG"},
       "2 of 2 posts failed, see KIVO.LOG"},
      {"a KIVO.DAT the run may not read",
       [](EventBbs& bbs) {
         WriteFileBytes(bbs.work() / "KIVO.DAT", std::vector<uint8_t>(2504, 0));
         std::filesystem::permissions(bbs.work() / "KIVO.DAT", std::filesystem::perms::none);
       },
       true,
       5,
       {"kivo: Runtime error 5: open of KIVO.DAT (@/KIVO/KIVO.DAT) failed: access denied"},
       {"! Runtime error 5: open of KIVO.DAT (@/KIVO/KIVO.DAT) failed: access denied"},
       ""},
  };
  for (const Mistake& mistake : mistakes) {
    SCOPED_TRACE(mistake.name);
    EventBbs bbs;
    ArrangeWelcome(bbs);
    mistake.arrange(bbs);
    const KivoResult run = bbs.Run(mistake.unprivileged);
    EXPECT_TRUE(ExitedWith(run, mistake.exitCode));
    Lines err;
    for (const std::string& line : mistake.err) err.push_back(WithRoot(line, bbs));
    EXPECT_EQ(ErrLines(run.err), err);
    const Lines log = bbs.LogTexts();
    for (const std::string& line : mistake.log) {
      EXPECT_TRUE(Contains(log, WithRoot(line, bbs))) << line;
    }
    if (!mistake.result.empty()) {
      EXPECT_EQ(run.TextAt(13, 6), mistake.result);
      EXPECT_EQ(run.out.find("All checks complete"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
}  // namespace kivo::test
