// Logs and user files that are not what RemoteAccess writes: each gets a defined result and
// nothing crashes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/fatal_error.h"
#include "engine/session_pass.h"
#include "engine/status_box.h"
#include "platform/text_screen.h"
#include "tests/scanner/installation.h"

namespace kivo::test {
namespace {

std::string States(const OwnedRecord<StateRecord>& state) {
  return std::string(state->bytes().begin(), state->bytes().begin() + 4);
}

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

RaLogBuilder DroppedUploader(uint8_t style = 0) {
  RaLogBuilder log(style);
  log.Session("John Smith").Upload("C:\\UP\\NEWFILE.ZIP").Info("Reading").LostCarrier();
  return log;
}

void ExpectDroppedUploader(const Installation& bbs) {
  const OwnedRecord<StateRecord> state = bbs.State();
  EXPECT_EQ(States(state), "CUXX");
  EXPECT_EQ(state->userName(), "John Smith");
  EXPECT_EQ(state->uploadedFile(1), "NEWFILE.ZIP ");
}

TEST(BadInput, LogWithBareLineFeedsReadsLikeOneWithCarriageReturns) {
  Installation bbs;
  bbs.WriteLog(DroppedUploader(), "\n");
  bbs.RunPass();
  ExpectDroppedUploader(bbs);
}

TEST(BadInput, LogWithoutFinalLineBreakOrWithEndOfFileMarks) {
  {
    Installation bbs;
    DroppedUploader().WriteTo(bbs.logFile(), "\r\n", /*finalLineEnd=*/false);
    bbs.RunPass();
    ExpectDroppedUploader(bbs);
  }
  {
    Installation bbs;
    bbs.WriteLogText(DroppedUploader().Text() + "\x1A\x1A\x1A");
    bbs.RunPass();
    ExpectDroppedUploader(bbs);
  }
}

TEST(BadInput, EmptyLogOrGarbageWithoutSessionHandlesNothing) {
  for (const std::string& text : {std::string(), Garbage(100000, 1)}) {
    Installation bbs;
    bbs.WriteLogText(text);
    std::unique_ptr<RunContext> ctx = bbs.RunPass();
    // KIVO.DAT exists and still waits for the first session.
    EXPECT_EQ(bbs.State()->lastSessionMark(), kNewStateFileMark);
    EXPECT_EQ(States(bbs.State()), "XXXX");
  }
}

TEST(BadInput, GarbageAroundASessionLeavesTheSessionReadable) {
  Installation bbs;
  // Garbage without line breaks before the session, and a garbage line inside it.
  std::string before = Garbage(50000, 2);
  for (char& c : before) {
    if (c == '\n' || c == '\r') c = '.';
  }
  RaLogBuilder log(0);
  log.Session("John Smith").Upload("C:\\UP\\NEWFILE.ZIP");
  std::string inside = Garbage(3000, 3);
  for (char& c : inside) {
    if (c == '\n') c = '.';
  }
  log.Raw(inside).Info("Reading").LostCarrier();
  bbs.WriteLogText(before + "\r\n" + log.Text());
  bbs.RunPass();
  ExpectDroppedUploader(bbs);
}

TEST(BadInput, HundredThousandCharacterLines) {
  {
    // Inside the session: an overlong line is one line (its last 255 characters).
    Installation bbs;
    RaLogBuilder log(0);
    log.Session("John Smith").Upload("C:\\UP\\NEWFILE.ZIP").Info(std::string(100000, 'x'));
    log.Info("Reading").LostCarrier();
    bbs.WriteLog(log);
    bbs.RunPass();
    ExpectDroppedUploader(bbs);
  }
  {
    // The "on-line at" line itself: the name comes from its last 255 characters, cut to 35.
    Installation bbs;
    RaLogBuilder log(0);
    log.Session(std::string(100000, 'N')).Logoff();
    bbs.WriteLog(log);
    bbs.RunPass();
    const OwnedRecord<StateRecord> state = bbs.State();
    EXPECT_EQ(state->userName(), std::string(35, 'N'));
    EXPECT_EQ(state->lastSessionMark(), std::string(29, 'N'));
    EXPECT_EQ(States(state), "XXXX");
  }
}

TEST(BadInput, UsersFileWithAPartialRecord) {
  Installation bbs;
  UsersBuilder users;
  users.Add("Jane Doe").Add("John Smith");
  // The start of a record naming "Ghost": not a whole record, so no user.
  std::vector<uint8_t> partial = UserRecordBytes(UserSpec{.name = "Ghost"}, 2);
  partial.resize(500);
  users.TrailingBytes(partial);
  bbs.WriteUsers(users);

  for (const std::string caller : {"John Smith", "Ghost"}) {
    SCOPED_TRACE(caller);
    RaLogBuilder log(0);
    log.Session(caller).LostCarrier();
    bbs.WriteLog(log);
    bbs.RunPass();
    const OwnedRecord<StateRecord> state = bbs.State();
    if (caller == "John Smith") {
      EXPECT_EQ(States(state), "CXXX");
      EXPECT_EQ(state->userRecordNo(), 1);
    } else {
      EXPECT_EQ(States(state), "XXXX");
      EXPECT_EQ(bbs.LogTexts().end()[-4], "! Incomplete logon.... User NOT in RA userbase.");
    }
  }
  EXPECT_EQ(std::filesystem::file_size(bbs.usersFile()), 2 * 1016u + 500u);
}

TEST(BadInput, MissingUsersFileEndsTheRunWithExitCodeZero) {
  Installation bbs;
  std::filesystem::remove(bbs.usersFile());
  RaLogBuilder log(0);
  log.Session("John Smith").LostCarrier();
  bbs.WriteLog(log);
  std::unique_ptr<RunContext> ctx = bbs.Context();
  try {
    RunSessionPass(*ctx);
    FAIL() << "the pass went on without USERS.BBS";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.exitCode(), 0);
  }
  std::string row;
  for (int column = 12; column < 12 + 46; ++column) {
    row.push_back(static_cast<char>(ctx->screen.model().At(column, 6).ch));
  }
  EXPECT_EQ(row, "Users.BBS NOT found in the specified directory");
}

TEST(BadInput, UnreadableLogGivesNoSession) {
  Installation bbs;
  // The log is a directory: opening it fails, the reader reports no lines.
  std::filesystem::create_directories(bbs.logFile());
  bbs.RunPass();
  EXPECT_EQ(bbs.State()->lastSessionMark(), kNewStateFileMark);
}

}  // namespace
}  // namespace kivo::test
