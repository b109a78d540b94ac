/*
 * Pins the byte layout of the state record and the behaviour of the file that holds it. The layout
 * tests run a table of field descriptions over zeroed records and compare which bytes changed, and
 * the counter tests hold the name table and the weekly source table against each other. The file
 * tests work in a temporary directory under a fake clock: they create KIVO.DAT, read it into a
 * record, write it back, and make single steps fail to see which error comes out and what is left
 * on disk.
 */
#include "common/state_record.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::ReadFileBytes;
using test::ScopedCwd;
using test::TempDir;
using test::WriteFileBytes;

// Sets a field to a value none of whose bytes is 0, so that every byte of the field changes.
struct Field {
  std::string name;
  size_t offset;
  // Counts every byte the field takes in the record, for a string its length byte too.
  size_t size;
  std::function<void(StateRecord&)> set;
  // Checks the getter against the value that set stored, so that a getter and a setter disagreeing
  // on the offset are noticed.
  std::function<bool(const StateRecord&)> readsBack;
};

// A string that fills its field to the last byte, which makes the whole capacity show up as
// changed.
std::string Full(size_t capacity) { return std::string(capacity, 'q'); }

// The helpers from here on take the accessors as member pointers and capture them by value,
// because the returned lambdas outlive the call.
Field CharField(std::string name, size_t offset, void (StateRecord::*set)(char),
                char (StateRecord::*get)() const) {
  return {name, offset, 1, [=](StateRecord& r) { (r.*set)('Z'); },
          [=](const StateRecord& r) { return (r.*get)() == 'Z'; }};
}
Field FlagField(std::string name, size_t offset, void (StateRecord::*set)(bool),
                bool (StateRecord::*get)() const) {
  return {name, offset, 1, [=](StateRecord& r) { (r.*set)(true); },
          [=](const StateRecord& r) { return (r.*get)(); }};
}
// The two bytes of the value differ, so a getter that swapped them would not read it back.
Field WordField(std::string name, size_t offset, void (StateRecord::*set)(uint16_t),
                uint16_t (StateRecord::*get)() const) {
  return {name, offset, 2, [=](StateRecord& r) { (r.*set)(0xA1B2); },
          [=](const StateRecord& r) { return (r.*get)() == 0xA1B2; }};
}
// In two's complement the negative value is 0xA1B2C3D5: four different bytes, none of them 0, with
// the sign bit set to check that the sign survives.
Field LongField(std::string name, size_t offset, void (StateRecord::*set)(int32_t),
                int32_t (StateRecord::*get)() const) {
  return {name, offset, 4, [=](StateRecord& r) { (r.*set)(-0x5E4D3C2B); },
          [=](const StateRecord& r) { return (r.*get)() == -0x5E4D3C2B; }};
}
// A string is stored as a length byte followed by its characters, hence capacity + 1. With
// capacity 35 the field takes 36 bytes, the first of which holds 35.
Field StringField(std::string name, size_t offset, size_t capacity,
                  void (StateRecord::*set)(std::string_view),
                  std::string (StateRecord::*get)() const) {
  return {name, offset, capacity + 1, [=](StateRecord& r) { (r.*set)(Full(capacity)); },
          [=](const StateRecord& r) { return (r.*get)() == Full(capacity); }};
}
// Entries count from 1 and take 16 bytes each, a length byte and 15 characters: entry i starts at
// 455 + (i - 1) * 16, which puts entry 9 at 583.
Field PasswordField(int i, size_t offset) {
  return {"passwordsTried[" + std::to_string(i) + "]", offset, 16,
          [=](StateRecord& r) { r.setPasswordTried(i, Full(15)); },
          [=](const StateRecord& r) { return r.passwordTried(i) == Full(15); }};
}
// Entries count from 1 and take 13 bytes each: entry 50 starts at 599 + 49 * 13 = 1236 and ends
// where msgBasePath begins, at 1249.
Field UploadField(int i, size_t offset) {
  return {"uploadedFiles[" + std::to_string(i) + "]", offset, 13,
          [=](StateRecord& r) { r.setUploadedFile(i, Full(12)); },
          [=](const StateRecord& r) { return r.uploadedFile(i) == Full(12); }};
}
// Counters are two-byte words from offset 1780 on, addressed by their own numbers starting at 890:
// counter 917 lies at 1780 + 27 * 2 = 1834.
Field CounterField(int index, size_t offset) {
  return {"counter " + std::to_string(index), offset, 2,
          [=](StateRecord& r) { r.setCounter(index, 0xA1B2); },
          [=](const StateRecord& r) { return r.counter(index) == 0xA1B2; }};
}
// 0x81 sets the highest and the lowest bit of the set's single byte. The sets count from 0, unlike
// the password and upload lists.
Field FlagSetField(int set, size_t offset) {
  return {"userFlags " + std::to_string(set), offset, 1,
          [=](StateRecord& r) { r.setUserFlags(set, 0x81); },
          [=](const StateRecord& r) { return r.userFlags(set) == 0x81; }};
}
// Entries count from 1 and take four bytes each, so entry 10 lies 36 bytes behind entry 1.
Field ScheduleField(std::string name, int i, size_t offset, void (StateRecord::*set)(int, int32_t),
                    int32_t (StateRecord::*get)(int) const) {
  return {name + "[" + std::to_string(i) + "]", offset, 4,
          [=](StateRecord& r) { (r.*set)(i, -0x5E4D3C2B); },
          [=](const StateRecord& r) { return (r.*get)(i) == -0x5E4D3C2B; }};
}

std::vector<Field> Fields() {
  using S = StateRecord;
  // The offsets are written out as numbers rather than taken from the record class, so that a
  // shifted field fails here instead of moving its expectation along. Of the longer lists mostly
  // the first and last entries are given, which fixes the start and the entry size. The last entry
  // starts at 2500 and ends at 2504, the size of the record.
  std::vector<Field> f = {
      CharField("carrierDropState", 0, &S::setCarrierDropState, &S::carrierDropState),
      CharField("uploadState", 1, &S::setUploadState, &S::uploadState),
      CharField("newUserState", 2, &S::setNewUserState, &S::newUserState),
      CharField("watchdogState", 3, &S::setWatchdogState, &S::watchdogState),
      CharField("carrierHandledState", 4, &S::setCarrierHandledState, &S::carrierHandledState),
      {"sessionResetState[3]", 8, 1, [](S& r) { r.setSessionResetState(3, 'X'); },
       [](const S& r) { return r.sessionResetState(3) == 'X'; }},
      CharField("activeCheckState", 9, &S::setActiveCheckState, &S::activeCheckState),
      StringField("subsUserName", 10, 35, &S::setSubsUserName, &S::subsUserName),
      StringField("birthdayUserName", 46, 35, &S::setBirthdayUserName, &S::birthdayUserName),
      StringField("userName", 82, 35, &S::setUserName, &S::userName),
      WordField("userLanguage", 118, &S::setUserLanguage, &S::userLanguage),
      FlagSetField(0, 120),
      FlagSetField(3, 123),
      {"userSex", 124, 1, [](S& r) { r.setUserSex(2); },
       [](const S& r) { return r.userSex() == 2; }},
      WordField("userGroup", 125, &S::setUserGroup, &S::userGroup),
      WordField("lastSetSecurity", 127, &S::setLastSetSecurity, &S::lastSetSecurity),
      WordField("userSecurity", 129, &S::setUserSecurity, &S::userSecurity),
      StringField("userBirthDate", 131, 8, &S::setUserBirthDate, &S::userBirthDate),
      LongField("userCalls", 140, &S::setUserCalls, &S::userCalls),
      LongField("userUploads", 144, &S::setUserUploads, &S::userUploads),
      LongField("userDownloads", 148, &S::setUserDownloads, &S::userDownloads),
      LongField("userUploadsK", 152, &S::setUserUploadsK, &S::userUploadsK),
      LongField("userDownloadsK", 156, &S::setUserDownloadsK, &S::userDownloadsK),
      {"userRecordNo", 160, 2, [](S& r) { r.setUserRecordNo(-2); },
       [](const S& r) { return r.userRecordNo() == -2; }},
      StringField("lastSessionMark", 162, 30, &S::setLastSessionMark, &S::lastSessionMark),
      FlagField("userExcluded", 193, &S::setUserExcluded, &S::userExcluded),
      StringField("userDataPhone", 194, 15, &S::setUserDataPhone, &S::userDataPhone),
      StringField("userVoicePhone", 210, 15, &S::setUserVoicePhone, &S::userVoicePhone),
      StringField("doorName", 226, 35, &S::setDoorName, &S::doorName),
      StringField("userHandle", 262, 35, &S::setUserHandle, &S::userHandle),
      StringField("userAddress1", 298, 50, &S::setUserAddress1, &S::userAddress1),
      StringField("userAddress2", 349, 50, &S::setUserAddress2, &S::userAddress2),
      StringField("userAddress3", 400, 50, &S::setUserAddress3, &S::userAddress3),
      WordField("uploadCount", 451, &S::setUploadCount, &S::uploadCount),
      WordField("passwordCount", 453, &S::setPasswordCount, &S::passwordCount),
      PasswordField(1, 455),
      PasswordField(9, 583),
      UploadField(1, 599),
      UploadField(50, 1236),
      StringField("msgBasePath", 1249, 255, &S::setMsgBasePath, &S::msgBasePath),
      StringField("doorLogLine", 1505, 255, &S::setDoorLogLine, &S::doorLogLine),
      StringField("lastRunDate", 1761, 10, &S::setLastRunDate, &S::lastRunDate),
      FlagField("subsMsgPending", 1772, &S::setSubsMsgPending, &S::subsMsgPending),
      FlagField("scanActionsWanted", 1773, &S::setScanActionsWanted, &S::scanActionsWanted),
      FlagField("flagsMatch", 1774, &S::setFlagsMatch, &S::flagsMatch),
      FlagField("birthdayMsgPending", 1775, &S::setBirthdayMsgPending, &S::birthdayMsgPending),
      WordField("whoToCount", 1776, &S::setWhoToCount, &S::whoToCount),
      WordField("birthdayNameCount", 1778, &S::setBirthdayNameCount, &S::birthdayNameCount),
      CounterField(890, 1780),
      CounterField(893, 1786),
      CounterField(917, 1834),
      CounterField(918, 1836),
      CounterField(944, 1888),
      CounterField(946, 1892),
      WordField("userMsgsPosted", 1894, &S::setUserMsgsPosted, &S::userMsgsPosted),
      StringField("fileAttachPath", 1896, 255, &S::setFileAttachPath, &S::fileAttachPath),
      StringField("reportTo", 2152, 255, &S::setReportTo, &S::reportTo),
      WordField("eventMsgNo", 2408, &S::setEventMsgNo, &S::eventMsgNo),
      WordField("monthlyMsgNo", 2410, &S::setMonthlyMsgNo, &S::monthlyMsgNo),
      WordField("yearlyMsgNo", 2412, &S::setYearlyMsgNo, &S::yearlyMsgNo),
      WordField("timesOnMsgNo", 2414, &S::setTimesOnMsgNo, &S::timesOnMsgNo),
      WordField("nthCallMsgNo", 2416, &S::setNthCallMsgNo, &S::nthCallMsgNo),
      WordField("regularMsgNo", 2418, &S::setRegularMsgNo, &S::regularMsgNo),
      WordField("subsMsgNo", 2420, &S::setSubsMsgNo, &S::subsMsgNo),
      WordField("keywordMsgNo", 2422, &S::setKeywordMsgNo, &S::keywordMsgNo),
      ScheduleField("regularLastPost", 1, 2424, &S::setRegularLastPost, &S::regularLastPost),
      ScheduleField("regularLastPost", 10, 2460, &S::setRegularLastPost, &S::regularLastPost),
      ScheduleField("regularExtLastRun", 1, 2464, &S::setRegularExtLastRun, &S::regularExtLastRun),
      ScheduleField("regularExtLastRun", 10, 2500, &S::setRegularExtLastRun, &S::regularExtLastRun),
  };
  return f;
}

TEST(StateRecord, EveryFieldSitsAtItsOffset) {
  static_assert(StateRecord::kSize == 2504);
  for (const Field& field : Fields()) {
    SCOPED_TRACE(field.name);
    OwnedRecord<StateRecord> record;
    field.set(record.view());
    // The record starts as zeros and a field's test value has no zero byte, so the nonzero bytes
    // are exactly those the setter wrote. Comparing whole sets catches a field that is too short
    // as well as one that spills into its neighbour.
    std::set<size_t> changed;
    for (size_t i = 0; i < StateRecord::kSize; ++i) {
      if (record.bytes()[i] != 0) changed.insert(i);
    }
    std::set<size_t> expected;
    for (size_t i = field.offset; i < field.offset + field.size; ++i) expected.insert(i);
    EXPECT_EQ(changed, expected);
    EXPECT_TRUE(field.readsBack(record.view()));
  }
}

TEST(StateRecord, ListEntriesAndCountersOutsideTheirRangeTouchNothing) {
  OwnedRecord<StateRecord> record;
  record->setPasswordTried(0, "x");
  record->setPasswordTried(10, "x");
  record->setUploadedFile(0, "x");
  record->setUploadedFile(51, "x");
  record->setRegularLastPost(11, 7);
  record->setRegularExtLastRun(0, 7);
  record->setUserFlags(4, 0xFF);
  record->setSessionResetState(4, 'X');
  // 889 and 947 lie just outside the counters' range. 945 lies inside it but is no counter, so a
  // plain check of the two ends would let it through.
  for (int index : {0, 889, 945, 947, 1252, -1}) record->setCounter(index, 7);
  for (uint8_t b : record.bytes()) ASSERT_EQ(b, 0);
  // Reading outside the range is harmless too: it answers an empty string or 0.
  EXPECT_EQ(record->passwordTried(10), "");
  EXPECT_EQ(record->counter(945), 0);
}

TEST(StateRecordCounters, NamesAndIndexesMatch) {
  EXPECT_EQ(CounterIndex("SYSDROPPOSTED"), 890);
  EXPECT_EQ(CounterIndex("USERUPLDPOSTED"), 893);
  EXPECT_EQ(CounterIndex("TOTALMSGS"), 906);
  EXPECT_EQ(CounterIndex("SYSDAILYWEEK"), 928);
  EXPECT_EQ(CounterIndex("USERMONTHLYWEEK"), 935);
  EXPECT_EQ(CounterIndex("TOTALMSGSWEEK"), 946);
  EXPECT_EQ(CounterIndex("USERNAME"), std::nullopt);
  EXPECT_EQ(CounterIndex(""), std::nullopt);
  // The gap in the numbering has no name and answers an empty one.
  EXPECT_EQ(CounterMetastring(945), "");

  // Every counter index has exactly one name, and each name leads back to its index.
  std::set<int> indexes;
  for (const auto& c : kCounterNames) {
    EXPECT_TRUE(StateRecord::IsCounterIndex(c.index)) << c.name;
    // The insertion reports false for an index already seen, which is how a second name for one
    // counter would show.
    EXPECT_TRUE(indexes.insert(c.index).second) << c.name;
    EXPECT_EQ(CounterIndex(c.name), c.index);
    EXPECT_EQ(CounterMetastring(c.index), c.name);
  }
  // 890 to 946 are 57 numbers; without 945 there are 56 counters.
  EXPECT_EQ(indexes.size(), 56u);
}

TEST(StateRecordCounters, EachWeeklyCounterGetsADifferentDailyOne) {
  std::set<int> weekly, daily;
  for (const auto& source : kWeeklyCounterSources) {
    // The weekly total is allowed for separately because its index, 946, lies beyond the gap at
    // 945 and so outside the run of the other weekly counters.
    EXPECT_TRUE(source.weekly == kTotalMsgsWeekCounter ||
                (source.weekly >= kFirstWeeklyCounter && source.weekly <= kLastWeeklyCounter));
    EXPECT_TRUE(source.daily >= kFirstDailyCounter && source.daily <= kLastDailyCounter);
    weekly.insert(source.weekly);
    daily.insert(source.daily);
  }
  // Sets drop repeats, so a daily counter feeding two weekly ones would leave fewer than 28.
  EXPECT_EQ(weekly.size(), 28u);
  EXPECT_EQ(daily.size(), 28u);

  // Some pairs where the weekly order differs from the daily one, and the day's total.
  auto sourceOf = [](int weeklyIndex) {
    for (const auto& s : kWeeklyCounterSources) {
      if (s.weekly == weeklyIndex) return s.daily;
    }
    // 0 is no counter index, so a pair missing from the table fails the comparisons below.
    return 0;
  };
  EXPECT_EQ(sourceOf(928), 907);  // SYSDAILYWEEK <- SYSDAILYPOSTED
  EXPECT_EQ(sourceOf(935), 911);  // USERMONTHLYWEEK <- USERMONTHLYPOSTED
  EXPECT_EQ(sourceOf(943), 905);  // SYSMSGSWEEK <- SYSMSGS
  EXPECT_EQ(sourceOf(946), 906);
  // Names agree: each weekly counter's metastring ends in WEEK where the daily one's
  // ends in POSTED (or nothing, for the day's totals).
  for (const auto& s : kWeeklyCounterSources) {
    std::string w(CounterMetastring(s.weekly)), d(CounterMetastring(s.daily));
    // Takes off the 6 letters of "POSTED": SYSDAILYPOSTED becomes SYSDAILY and has to match
    // SYSDAILYWEEK. SYSMSGS has no such ending, stays whole and has to match SYSMSGSWEEK.
    if (d.ends_with("POSTED")) d.resize(d.size() - 6);
    EXPECT_EQ(w, d + "WEEK") << s.weekly;
  }
}

// The order of the members matters, as they are destroyed in reverse: the working directory is
// given up before the directory itself goes, and the clock outlives the object that installs it.
// Tests reach KIVO.DAT through the working directory, and may set clock_ again to move the date.
class StateFile : public ::testing::Test {
 protected:
  TempDir dir_;
  ScopedCwd cwd_{dir_.path()};
  FakeClock clock_{LocalDateTime{.year = 2024, .month = 3, .day = 7, .hour = 9}};
  ScopedClock scopedClock_{clock_};
};

TEST_F(StateFile, ACreationFailingAtAnyStepLeavesNoFileBehind) {
  // Fail each file operation of the creation in turn: the run ends with a run-time error and
  // neither a short KIVO.DAT nor a temporary file is left for the next run to trip over.
  for (uint64_t n = 1;; ++n) {
    // Counting operations of any kind lets n walk through the creation without knowing its steps.
    // Once n exceeds their number the fault does not fire, the creation succeeds, and the loop
    // ends there.
    ArmFileFault(FileOp::kAny, n, ENOSPC);
    bool threw = false;
    try {
      CreateStateFile("", "");
    } catch (const RuntimeError&) {
      threw = true;
    }
    const bool fired = FileFaultsFired() > 0;
    // Disarmed before the checks, so that a fault still waiting for its turn cannot hit a later
    // operation.
    DisarmFileFaults();
    if (!fired) {
      EXPECT_FALSE(threw);
      EXPECT_EQ(ReadFileBytes(dir_ / "KIVO.DAT").size(), 2504u);
      break;
    }
    SCOPED_TRACE("operation " + std::to_string(n));
    EXPECT_TRUE(threw);
    // Counts the directory's entries, so a leftover under whatever name is noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              0);
  }
}

TEST_F(StateFile, CreatedFileHoldsTheMarkTodayAndTheDirectories) {
  CreateStateFile("C:\\RA\\ATTACH", "C:\\RA\\MSGBASE");
  auto bytes = ReadFileBytes(dir_ / "KIVO.DAT");
  ASSERT_EQ(bytes.size(), 2504u);
  // The mark lies in the lastSessionMark field: its length at 162, its 30 characters from 163 up
  // to 192, right before the next field at 193.
  EXPECT_EQ(bytes[162], 30);
  EXPECT_EQ(std::string(bytes.begin() + 163, bytes.begin() + 193),
            " !! DO NOT DELETE THIS FILE !!");
  // The field has room for 10 characters, but the length byte tells the 8 of this date.
  EXPECT_EQ(bytes[1761], 8);
  EXPECT_EQ(std::string(bytes.begin() + 1762, bytes.begin() + 1770), "3/7/2024");

  OwnedRecord<StateRecord> record;
  ASSERT_TRUE(ReadStateRecord(record.view()).ok());
  EXPECT_EQ(record->fileAttachPath(), "C:\\RA\\ATTACH");
  EXPECT_EQ(record->msgBasePath(), "C:\\RA\\MSGBASE");
  // These two words start at 1, while the counters and message numbers checked below start at 0.
  EXPECT_EQ(record->whoToCount(), 1);
  EXPECT_EQ(record->birthdayNameCount(), 1);
  for (int i = 890; i <= 946; ++i) EXPECT_EQ(record->counter(i), 0);
  EXPECT_EQ(record->eventMsgNo(), 0);
  EXPECT_FALSE(record->subsMsgPending());
}

TEST_F(StateFile, TwoDigitMonthAndDayHaveNoLeadingZero) {
  clock_.Set(LocalDateTime{.year = 1999, .month = 12, .day = 31});
  // With two digits in both places the date has 10 characters and just fills its field.
  EXPECT_EQ(NewStateRecord("", "")->lastRunDate(), "12/31/1999");
  clock_.Set(LocalDateTime{.year = 2001, .month = 1, .day = 2});
  EXPECT_EQ(NewStateRecord("", "")->lastRunDate(), "1/2/2001");
}

TEST_F(StateFile, PasswordListOfTwelveAttemptsRoundTrips) {
  CreateStateFile("", "");
  OwnedRecord<StateRecord> record;
  ASSERT_TRUE(ReadStateRecord(record.view()).ok());
  // The count may go beyond the list: twelve attempts are counted, though only nine passwords have
  // a place.
  record->setPasswordCount(12);
  for (int i = 1; i <= 9; ++i) record->setPasswordTried(i, "secret" + std::to_string(i));
  record->setCounter(893, 41);
  WriteStateRecord(record.view());

  // A second record, so that the values compared below can only have come from the file.
  OwnedRecord<StateRecord> again;
  ASSERT_TRUE(ReadStateRecord(again.view()).ok());
  EXPECT_EQ(again.bytes(), record.bytes());
  EXPECT_EQ(again->passwordCount(), 12);
  EXPECT_EQ(again->passwordTried(9), "secret9");
  auto bytes = ReadFileBytes(dir_ / "KIVO.DAT");
  // Counter 893 is the fourth word from 1780, at 1780 + 3 * 2 = 1786. Words are stored low byte
  // first, so a value below 256 shows in the byte at the offset itself.
  EXPECT_EQ(bytes[1786], 41);
  EXPECT_EQ(bytes[453], 12);
}

TEST_F(StateFile, TruncatedFileIsARunTimeError100) {
  CreateStateFile("", "");
  auto bytes = ReadFileBytes(dir_ / "KIVO.DAT");
  // One byte short of a record is already an error; there is no partial result.
  bytes.resize(2503);
  WriteFileBytes(dir_ / "KIVO.DAT", bytes);
  OwnedRecord<StateRecord> record;
  record->setUserName("untouched");
  try {
    (void)ReadStateRecord(record.view());
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 100);
  }
  // The caller's record keeps its contents when the read fails, so it must not be taken for what
  // the file holds.
  EXPECT_EQ(record->userName(), "untouched");
}

// The run-time error of a failed transfer names what failed: the DOS error of the read (30
// read fault for an input/output error), 101 for a write or a commit that fails.
TEST_F(StateFile, AFailedReadWriteOrCommitIsTheRunTimeErrorOfItsKind) {
  struct Case {
    const char* name;
    FileOp op;
    uint16_t number;
    std::function<void()> transfer;
  };
  OwnedRecord<StateRecord> record;
  // The lambdas refer to the record above, which therefore has to outlive the list.
  const std::vector<Case> cases = {
      {"read", FileOp::kRead, 30, [&] { (void)ReadStateRecord(record.view()); }},
      {"write", FileOp::kWrite, 101, [&] { WriteStateRecord(record.view()); }},
      {"commit of a creation", FileOp::kSync, 101, [&] { CreateStateFile("", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a complete file, created before the fault is armed.
    CreateStateFile("", "");
    const std::vector<uint8_t> before = ReadFileBytes(dir_ / "KIVO.DAT");
    ScopedFileFault fault(c.op, 1, EIO, kFaultForever);
    try {
      c.transfer();
      // Records the failure and goes on; FAIL would leave the test and skip the remaining cases.
      ADD_FAILURE() << "no run-time error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.file(), "KIVO.DAT");
    }
    // The scoped fault would last to the end of the loop body, so it is ended here, before the
    // file is read back.
    DisarmFileFaults();
    EXPECT_EQ(ReadFileBytes(dir_ / "KIVO.DAT"), before);
  }
}

TEST_F(StateFile, MissingFileAnswersItsDosErrorAndCannotBeWritten) {
  OwnedRecord<StateRecord> record;
  // A missing file is an answer the caller can act on when reading, returned as a code, whereas a
  // truncated one throws. Writing throws in both tests of failure, here with the same number 2.
  EXPECT_EQ(ReadStateRecord(record.view()), 2);
  try {
    WriteStateRecord(record.view());
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 2);
  }
  // Writing needs an existing file and does not create one; that is left to CreateStateFile.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "KIVO.DAT"));
}

}  // namespace
}  // namespace kivo
