// USERS.BBS: the lookup (exact, case-sensitive, first match, across read blocks), the copy into
// the state record, and the record rewrite that carries every byte it does not change.
#include "engine/users_bbs.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/session_pass.h"
#include "platform/file_faults.h"
#include "tests/scanner/installation.h"

namespace kivo::test {
namespace {

TEST(UsersBbs, PathInTheMessageBaseDirectory) {
  EXPECT_EQ(UsersBbsPath("C:\\RA\\MSGBASE\\"), "C:\\RA\\MSGBASE\\USERS.BBS");
  // A doubled trailing backslash still gives a single separator before the file name.
  EXPECT_EQ(UsersBbsPath("C:\\RA\\MSGBASE\\\\"), "C:\\RA\\MSGBASE\\USERS.BBS");
  EXPECT_EQ(UsersBbsPath("C:\\RA"), "C:\\RA\\USERS.BBS");
  // An overlong directory is cut: 120 characters plus the file name come out as exactly 100.
  EXPECT_EQ(UsersBbsPath(std::string(120, 'D')).size(), 100u);
}

TEST(UsersBbs, LookupIsExactCaseSensitiveAndTakesTheFirstMatch) {
  TempDir dir;
  UsersBuilder users;
  // 200 users span several read blocks; duplicates sit on both sides of a block boundary.
  for (int i = 0; i < 200; ++i) users.Add("User " + std::to_string(i));
  // The specs made by Add() are taken back and edited, so the renamed users keep whatever other
  // fields the builder gave them.
  std::vector<UserSpec> specs = users.users();
  UsersBuilder built;
  for (size_t i = 0; i < specs.size(); ++i) {
    // Renaming records 63, 64 and 150 gives three equal names, of which the lookup must answer 63.
    // It also removes "User 64" from the file, which is why that name is expected to be absent
    // below.
    if (i == 63 || i == 64 || i == 150) specs[i].name = "John Smith";
    if (i == 10) specs[i].name = "JOHN SMITH";
    if (i == 11) specs[i].name = "John Smith ";
    if (i == 12) specs[i].name = "John Smit";
    // The call count repeats the record number, so the record handed back by Find() can be matched
    // to the number it reports.
    specs[i].calls = static_cast<int32_t>(i);
    built.Add(specs[i]);
  }
  const auto file = dir / "USERS.BBS";
  built.WriteTo(file);

  UsersFile usersFile;
  ASSERT_TRUE(usersFile.Open(file.string()).ok());
  EXPECT_EQ(usersFile.RecordCount(), 200);
  struct Case {
    std::string name;
    int64_t recordNo;
  } cases[] = {{"John Smith", 63}, {"JOHN SMITH", 10}, {"John Smith ", 11},
               {"john smith", -1}, {"User 199", 199},  {"User 0", 0},
               {"", -1},           {"User 64", -1}};
  for (const Case& c : cases) {
    // Starting from -2, which is neither a record number nor the -1 of an unknown name, shows up a
    // Find() that leaves the number unset.
    int64_t recordNo = -2;
    OwnedUserRecord record;
    ASSERT_TRUE(usersFile.Find(c.name, recordNo, record.view()).ok());
    EXPECT_EQ(recordNo, c.recordNo) << c.name;
    if (c.recordNo >= 0) {
      EXPECT_EQ(record->calls(), c.recordNo) << c.name;
    }
  }
  // The block reads answer as record-by-record reads do.
  for (int64_t n : {0, 63, 64, 199}) {
    OwnedUserRecord one;
    ASSERT_TRUE(usersFile.Read(n, one.view()).ok());
    EXPECT_EQ(one->name(), specs[static_cast<size_t>(n)].name);
  }
  OwnedUserRecord none;
  // Records count from 0, so with 200 of them number 199 is the last and 200 is the first that
  // fails.
  EXPECT_EQ(usersFile.Read(200, none.view()).code(), 100);
  ASSERT_TRUE(usersFile.Close().ok());
}

TEST(UsersBbs, FoundCallerIsCopiedIntoTheStateRecord) {
  Installation bbs;
  UsersBuilder users;
  users.Add("Someone Else");
  // Being the second user added, the caller has record number 1. The 65636 calls don't fit in 16
  // bits: a copy through a 16-bit field would leave 65636 - 65536 = 100. The flag bytes 0x80 and
  // 0xFF have their top bit set, so a signed copy would show as a negative number.
  users.Add(UserSpec{.name = "John Smith",
                     .address1 = "1 Main Street",
                     .address2 = "Springfield",
                     .address3 = "USA",
                     .handle = "Johnny",
                     .dataPhone = "555-0100",
                     .voicePhone = "555-0101",
                     .flags = {0x01, 0x80, 0x00, 0xFF},
                     .msgsPosted = 42,
                     .security = 100,
                     .calls = 65636,
                     .uploads = 5,
                     .downloads = 6,
                     .uploadsK = 700,
                     .downloadsK = 800,
                     .group = 3,
                     .birthDate = "12-24-70",
                     .language = 2,
                     .sex = 2});
  bbs.WriteUsers(users);
  RaLogBuilder log(0);
  log.Session("John Smith").NewUser().Logoff();
  bbs.WriteLog(log);
  bbs.RunPass();

  const OwnedRecord<StateRecord> s = bbs.State();
  EXPECT_EQ(s->userRecordNo(), 1);
  EXPECT_EQ(s->userAddress1(), "1 Main Street");
  EXPECT_EQ(s->userAddress2(), "Springfield");
  EXPECT_EQ(s->userAddress3(), "USA");
  EXPECT_EQ(s->userHandle(), "Johnny");
  EXPECT_EQ(s->userDataPhone(), "555-0100");
  EXPECT_EQ(s->userVoicePhone(), "555-0101");
  EXPECT_EQ(s->userFlags(0), 0x01);
  EXPECT_EQ(s->userFlags(1), 0x80);
  EXPECT_EQ(s->userFlags(3), 0xFF);
  EXPECT_EQ(s->userMsgsPosted(), 42);
  EXPECT_EQ(s->userSecurity(), 100);
  EXPECT_EQ(s->userCalls(), 65636);
  EXPECT_EQ(s->userUploads(), 5);
  EXPECT_EQ(s->userDownloads(), 6);
  EXPECT_EQ(s->userUploadsK(), 700);
  EXPECT_EQ(s->userDownloadsK(), 800);
  EXPECT_EQ(s->userGroup(), 3);
  EXPECT_EQ(s->userBirthDate(), "12-24-70");
  EXPECT_EQ(s->userLanguage(), 2);
  EXPECT_EQ(s->userSex(), 2);
  EXPECT_EQ(s->userName(), "John Smith");
}

TEST(UsersBbs, CallerNotInTheUserFileIsReportedAndGetsNothing) {
  // The first name differs from the stored "John Smith" in case alone, the second has no
  // counterpart at all; both must end the same way.
  for (const char* logged : {"john smith", "Nobody Here"}) {
    SCOPED_TRACE(logged);
    Installation bbs;
    RaLogBuilder log(0);
    log.Session(logged).NewUser().Upload("C:\\UP\\A.ZIP").LostCarrier();
    bbs.WriteLog(log);
    bbs.RunPass();
    const OwnedRecord<StateRecord> s = bbs.State();
    // The session logged a new user, an upload and a lost carrier, yet all four state bytes read
    // X, because the failed lookup clears what the classification had set.
    EXPECT_EQ(std::string(s->bytes().begin(), s->bytes().begin() + 4), "XXXX");
    const std::vector<std::string> texts = bbs.LogTexts();
    ASSERT_GE(texts.size(), 4u);
    // Counted from the end, since the log begins with lines of the classification; the size check
    // above keeps these negative indexes inside the vector.
    EXPECT_EQ(texts.end()[-4], "! Incomplete logon.... User NOT in RA userbase.");
    EXPECT_EQ(texts.end()[-3], "! No further action taken.");
    EXPECT_EQ(texts.end()[-2], "");
    EXPECT_EQ(texts.end()[-1], "");
  }
}

TEST(UsersBbs, RecordNumbersAbove32767KeepTheirValue) {
  OwnedRecord<StateRecord> state;
  OwnedUserRecord user;
  EXPECT_TRUE(CopyUserToState(user.view(), 64999, state.view()));
  // As a signed 16-bit value 64999 reads 64999 - 65536 = -537, so the number has to be read
  // through UserRecordNoOf() and not from the field directly.
  EXPECT_EQ(UserRecordNoOf(state.view()), 64999);
  EXPECT_TRUE(CopyUserToState(user.view(), 12, state.view()));
  EXPECT_EQ(UserRecordNoOf(state.view()), 12);
  // 65535 is refused, and the field must not be left holding the -1 pattern either.
  EXPECT_FALSE(CopyUserToState(user.view(), 65535, state.view()));
  EXPECT_NE(state->userRecordNo(), -1);
}

TEST(UsersBbs, CallerBeyondTheLastRecordNumberTheStateCanHoldIsNotTaken) {
  // The state record keeps the record number in 16 bits, and the pattern of 65535 reads as -1,
  // which the user actions take as record 0: a caller found at record 65535 or later would
  // have a number that names another user's record, so the lookup does not take the match.
  Installation bbs;
  // Numbers run from 0 to 65535, so the last two records sit on either side of the limit: 65534 is
  // still accepted, 65535 is not.
  WriteUsersFile(bbs.usersFile(), 65536, [](int64_t i) {
    UserSpec user;
    user.name = i == 65534 ? "Last Numbered" : i == 65535 ? "Too Far" : "U" + std::to_string(i);
    return user;
  });
  for (const char* caller : {"Last Numbered", "Too Far"}) {
    SCOPED_TRACE(caller);
    // Each caller gets a fresh log that replaces the previous one, while KIVO.DAT stays. The
    // second pass still sees a new session because the names differ within the first 29 characters
    // of the on-line line, which form the session mark.
    RaLogBuilder log(0);
    log.Session(caller).LostCarrier();
    bbs.WriteLog(log);
    bbs.RunPass();
    const OwnedRecord<StateRecord> s = bbs.State();
    if (std::string(caller) == "Last Numbered") {
      EXPECT_EQ(s->carrierDropState(), 'C');
      EXPECT_EQ(UserRecordNoOf(s.view()), 65534);
      EXPECT_NE(s->userRecordNo(), -1);
    } else {
      EXPECT_EQ(s->carrierDropState(), 'X');
      EXPECT_EQ(bbs.LogTexts().end()[-4], "! Incomplete logon.... User NOT in RA userbase.");
    }
  }
}

TEST(UsersBbs, RewriteChangesOnlyTheFieldsSet) {
  TempDir dir;
  const auto file = dir / "USERS.BBS";
  UsersBuilder users;
  users.Add("A").Add(UserSpec{.name = "John Smith", .security = 10, .group = 1}).Add("C");
  // Three bytes after the last whole record make a partial record 3, which the rewrite must
  // neither drop nor treat as a user.
  users.TrailingBytes({1, 2, 3});
  users.WriteTo(file);
  const std::vector<uint8_t> before = ReadFileBytes(file);

  ASSERT_TRUE(RewriteUserRecord(file.string(), 1, [](UserRecord& r) {
                r.setSecurity(0x1234);
                r.setFlags(2, 0xA5);
              }).ok());
  const std::vector<uint8_t> after = ReadFileBytes(file);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // Records are 1016 bytes long, so record 1 starts at byte 1016. For bytes of record 0 the
    // unsigned subtraction wraps, hence the i >= 1016 test beside it.
    const size_t inRecord = i - 1016;
    const bool changed = i >= 1016 && (inRecord == 450 || inRecord == 451 || inRecord == 438);
    if (!changed) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  // The security level is stored low byte first: 0x1234 becomes 0x34 at offset 450 and 0x12 at
  // 451. The third flag byte lies at 438.
  EXPECT_EQ(after[1016 + 450], 0x34);
  EXPECT_EQ(after[1016 + 451], 0x12);
  EXPECT_EQ(after[1016 + 438], 0xA5);

  // Records that do not exist, the trailing partial one included, are not written.
  for (int64_t n : {-1, 3, 4, 1000}) {
    // The file holds records 0 to 2, so 3 is the partial one, 4 and 1000 lie past the end and -1
    // lies before the start.
    EXPECT_EQ(RewriteUserRecord(file.string(), n, [](UserRecord& r) { r.setSecurity(1); }).code(),
              100)
        << n;
  }
  EXPECT_EQ(ReadFileBytes(file), after);
  EXPECT_EQ(RewriteUserRecord((dir / "NONE.BBS").string(), 0, [](const UserRecord&) {}).code(), 2);
}

TEST(UsersBbs, RewriteUnderFaultsLeavesAWholeFile) {
  TempDir dir;
  const auto file = dir / "USERS.BBS";
  UsersBuilder users;
  users.Add("A").Add("B");
  // Every operation in turn fails: the answer is an error or success, and the file is either
  // unchanged or has exactly the new security level in record 1.
  for (uint64_t n = 1;; ++n) {
    // Each round starts from a newly written file, so a rewrite that succeeded in one round can't
    // hide a failure in the next.
    users.WriteTo(file);
    const std::vector<uint8_t> before = ReadFileBytes(file);
    ArmFileFault(FileOp::kAny, n, EIO);
    const ResultCode rc =
        RewriteUserRecord(file.string(), 1, [](UserRecord& r) { r.setSecurity(999); });
    // The count is taken while the fault is still armed; disarming comes before the file is read
    // back, so the fault is confined to the rewrite.
    const bool fired = FileFaultsFired() > 0;
    DisarmFileFaults();
    std::vector<uint8_t> after = ReadFileBytes(file);
    ASSERT_EQ(after.size(), before.size()) << n;
    if (after != before) {
      // Both bytes are checked together, 0xE7 + 0x03 * 256 = 999, so a level of which only one
      // byte was replaced fails here. Putting the old bytes back then lets one comparison prove
      // that nothing else changed.
      EXPECT_EQ(after[1016 + 450] | (after[1016 + 451] << 8), 999) << n;
      after[1016 + 450] = before[1016 + 450];
      after[1016 + 451] = before[1016 + 451];
      EXPECT_EQ(after, before) << n;
    }
    // Once n exceeds the number of file operations a rewrite makes, no fault fires; that
    // undisturbed run must succeed, and it ends the loop.
    if (!fired) {
      EXPECT_TRUE(rc.ok());
      break;
    }
    // Bounds the loop in case a fault fires in every round.
    ASSERT_LT(n, 100u);
  }
}

}  // namespace
}  // namespace kivo::test
