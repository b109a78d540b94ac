// What the built engine tells the sysop when a file of the installation is in the way: the
// exit code, the lines on standard error and in KIVO.LOG, each naming the file and the reason,
// and that nothing of the caller's is lost. Cases where file modes matter run as a user the
// modes bind (see KivoRun::unprivilegedTree).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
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
  bbs.config().slot(ConfigKind::kWelcome, 1, [](const MessageConfig& m) {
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

}  // namespace
}  // namespace kivo::test
