// Faults during a save: for N = 1, 2, 3, ... the Nth file operation of an open-post-close
// fails, until no fault fires any more. Each outcome must be either success with the base
// consistent and holding exactly one more message (the old bytes untouched), or an error with
// every file of the base byte-identical to before; when every write from the Nth on fails, so
// that not even the undo can write, an error may leave what the next save repairs. A real disk-full
// run (a file size limit in a child process) follows the same rule, and the next save succeeds once
// there is room.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::vector<uint8_t>>;

// The message every faulty save tries to add.
Post FaultyPost(bool longText) {
  Post post;
  post.kind = MailKind::kEchomail;
  post.exportPending = true;
  post.controlLines = {"\x01MSGID: 2:280/1 0badf00d", "\x01PID: KIVO v1.31+"};
  post.lines = {"The message that meets the fault."};
  if (longText) post.lines.push_back(std::string(9000, 'L'));
  post.rawText = "\r--- KIVO v1.31+\r * Origin: Test (2:280/1)";
  post.orig = {2, 280, 1, 0};
  return post;
}

// Every file that existed before still holds its old bytes, apart from the counters that a
// save rewrites in place: `rewrittenUpTo` names, per file, how many leading bytes may change.
void ExpectOldBytesKept(const Snapshot& before, const Snapshot& after,
                        const std::map<std::string, size_t>& rewrittenUpTo) {
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name << " vanished";
    ASSERT_GE(it->second.size(), bytes.size()) << name << " shrank";
    auto rewritten = rewrittenUpTo.find(name);
    size_t from = rewritten == rewrittenUpTo.end() ? 0 : std::min(rewritten->second, bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin() + static_cast<long>(from), bytes.end(),
                           it->second.begin() + static_cast<long>(from)))
        << name << " lost old bytes";
  }
}

// The length of the text a post stores in a JAM base (its last line is left open).
uint32_t JamTextLength(const Post& post) {
  size_t length = post.rawText.size() + 2;
  for (const std::string& line : post.lines) length += line.size() + 1;
  return static_cast<uint32_t>(length);
}

struct FaultMode {
  const char* name;
  FileOp op;
  int err;
  uint64_t times;
};

void PrintTo(const FaultMode& mode, std::ostream* os) { *os << mode.name; }

const FaultMode kModes[] = {
    {"AnyOperationOnce", FileOp::kAny, EIO, 1},
    {"DiskFullFromThenOn", FileOp::kWrite, ENOSPC, kFaultForever},
    {"SharingRefusedWritesFromThenOn", FileOp::kWrite, EACCES, kFaultForever},
};

class FaultLoop : public ::testing::TestWithParam<FaultMode> {
 protected:
  FaultLoop() : clock_(LocalDateTime{2024, 1, 2, 3, 4, 6, 0, 2}), scoped_(clock_) {}

  // Runs the loop: `restore` rebuilds the fixture, `check` judges a successful save.
  template <class Restore, class CheckSaved>
  void Run(const fs::path& dir, const std::string& areaId, bool longText, Restore restore,
           CheckSaved checkSaved) {
    const FaultMode& mode = GetParam();
    fs::path work = tmp_.path() / "cwd";
    fs::create_directories(work);
    ScopedCwd cwd(work);
    int failures = 0, successes = 0;
    for (uint64_t n = 1;; ++n) {
      ASSERT_LT(n, 100000u) << "the fault never stopped firing";
      restore();
      const Snapshot before = SnapshotDir(dir);
      ArmFileFault(mode.op, n, mode.err, mode.times);
      const uint16_t code = PostToArea(areaId, FaultyPost(longText));
      const uint64_t fired = FileFaultsFired();
      DisarmFileFaults();
      SCOPED_TRACE("fault at operation " + std::to_string(n) + ", save answered " +
                   std::to_string(code));
      EXPECT_TRUE(fs::is_empty(work)) << "a temporary file was left behind";
      // 0xFFFE: the message was saved, but closing the area reported the fault.
      if (code == 0 || code == 0xFFFE) {
        ++successes;
        checkSaved(before);
      } else {
        ++failures;
        if (SnapshotDir(dir) != before) {
          // Only when no write succeeds any more may a failed save leave something behind,
          // and then only what the next save repairs before it adds its message.
          EXPECT_EQ(mode.times, kFaultForever) << "a failed save changed the base";
          ASSERT_EQ(PostToArea(areaId, FaultyPost(longText)), 0);
          checkSaved(before);
        }
      }
      if (HasFatalFailure() || ::testing::Test::HasFailure()) return;
      if (fired == 0) break;
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
  }

  TempDir tmp_;
  FakeClock clock_;
  ScopedClock scoped_;
};

TEST_P(FaultLoop, HudsonSaveIsAllOrNothing) {
  const fs::path dir = tmp_.path() / "hudson";
  fs::create_directories(dir);
  const std::string id = HudsonId(3, dir);
  // The fixture: two messages, one of them listed in ECHOMAIL.BBS.
  Snapshot fixture;
  {
    Post first;
    ASSERT_EQ(PostToArea(id, first), 0);
    ASSERT_EQ(PostToArea(id, FaultyPost(false)), 0);
    fixture = SnapshotDir(dir);
  }
  auto restore = [&] {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : fixture) WriteFileBytes(dir / name, bytes);
  };
  auto checkSaved = [&](const Snapshot& before) {
    readers::HudsonBase base = readers::ReadHudsonBase(dir);
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    ASSERT_EQ(base.messages.size(), 3u);
    EXPECT_EQ(base.messages[2].number, 3);
    EXPECT_EQ(base.boardActive[2], 3);
    EXPECT_EQ(base.echomail, (std::vector<uint16_t>{1, 2}));
    ExpectOldBytesKept(before, SnapshotDir(dir), {{"MSGINFO.BBS", 406}});
  };
  Run(dir, id, false, restore, checkSaved);
}

TEST_P(FaultLoop, NewHudsonBaseIsWholeOrAbsent) {
  const fs::path dir = tmp_.path() / "new" / "base";
  auto restore = [&] { fs::remove_all(tmp_.path() / "new"); };
  auto checkSaved = [&](const Snapshot&) {
    readers::HudsonBase base = readers::ReadHudsonBase(dir);
    EXPECT_TRUE(base.consistent()) << base.ProblemsText();
    EXPECT_EQ(base.messages.size(), 1u);
  };
  const FaultMode& mode = GetParam();
  fs::path work = tmp_.path() / "cwd";
  fs::create_directories(work);
  ScopedCwd cwd(work);
  for (uint64_t n = 1;; ++n) {
    ASSERT_LT(n, 100000u);
    restore();
    ArmFileFault(mode.op, n, mode.err, mode.times);
    const uint16_t code = PostToArea(HudsonId(1, dir), FaultyPost(false));
    const uint64_t fired = FileFaultsFired();
    DisarmFileFaults();
    SCOPED_TRACE("fault at operation " + std::to_string(n));
    if (code == 0 || code == 0xFFFE) {
      checkSaved(Snapshot{});
    } else if (fs::exists(dir)) {
      // Either no base at all, or an empty one that a later open takes as it is.
      Snapshot files = SnapshotDir(dir);
      if (!files.empty()) {
        readers::HudsonBase base = readers::ReadHudsonBase(dir);
        EXPECT_TRUE(base.consistent()) << base.ProblemsText();
        EXPECT_TRUE(base.messages.empty());
      }
    }
    if (::testing::Test::HasFailure()) return;
    if (fired == 0) break;
  }
}

TEST_P(FaultLoop, JamSaveIsAllOrNothing) {
  for (bool longText : {false, true}) {
    SCOPED_TRACE(longText ? "text through the temporary file" : "text in memory");
    const fs::path dir = tmp_.path() / (longText ? "jam-long" : "jam");
    fs::create_directories(dir);
    const fs::path basePath = dir / "echo";
    MakeEmptyJamBase(basePath, 10);
    ASSERT_EQ(PostToArea(JamId(basePath), Post{}), 0);
    const Snapshot fixture = SnapshotDir(dir);
    auto restore = [&] {
      for (const auto& [name, bytes] : fixture) WriteFileBytes(dir / name, bytes);
    };
    auto checkSaved = [&](const Snapshot& before) {
      readers::JamBase base = readers::ReadJamBase(basePath);
      EXPECT_TRUE(base.consistent()) << base.ProblemsText();
      ASSERT_EQ(base.messages.size(), 2u);
      EXPECT_EQ(base.messages[1].number, 11u);
      EXPECT_EQ(base.messages[1].msgId(), "2:280/1 0badf00d");
      EXPECT_EQ(base.messages[1].textLength, JamTextLength(FaultyPost(longText)));
      EXPECT_EQ(base.header.activeMsgs, 2u);
      ExpectOldBytesKept(before, SnapshotDir(dir), {{"echo.jhr", 1024}});
    };
    Run(dir, JamId(basePath), longText, restore, checkSaved);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultLoop, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<FaultMode>& test) {
                           return test.param.name;
                         });

// One failed read, write or commit reaches the poster as the code of what failed, and the
// base stays as it was: a read fault (30) at the open, a write fault (29) for a write or a
// commit of the save, disk full (39) for a write that finds no room.
TEST(FaultCodes, AFailedReadWriteOrCommitReachesTheCallerAsItsCode) {
  struct Case {
    const char* name;
    bool jam;
    FileOp op;
    int err;
    uint16_t code;
  } cases[] = {
      {"Hudson read", false, FileOp::kRead, EIO, 30},
      {"Hudson write", false, FileOp::kWrite, EIO, 29},
      {"Hudson write, disk full", false, FileOp::kWrite, ENOSPC, 39},
      {"Hudson commit", false, FileOp::kSync, EIO, 29},
      {"JAM read", true, FileOp::kRead, EIO, 30},
      {"JAM write", true, FileOp::kWrite, EIO, 29},
      {"JAM commit", true, FileOp::kSync, EIO, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    ScopedCwd cwd(tmp.path());
    const fs::path dir = tmp.path() / "base";
    fs::create_directories(dir);
    const std::string id = c.jam ? JamId(dir / "echo") : HudsonId(4, dir);
    if (c.jam) MakeEmptyJamBase(dir / "echo");
    ASSERT_EQ(PostToArea(id, Post{}), 0);
    const Snapshot before = SnapshotDir(dir);
    {
      ScopedFileFault fault(c.op, 1, c.err, kFaultForever);
      EXPECT_EQ(PostToArea(id, FaultyPost(false)), c.code);
    }
    EXPECT_TRUE(SnapshotDir(dir) == before) << "the failed save changed the base";
    ASSERT_EQ(PostToArea(id, Post{}), 0) << "the next save, without the fault";
  }
}

// A save commits every file it wrote, the files of each step of its order together. When the
// commit of any one of them fails, the save answers the write fault and the base is byte for
// byte as before it; the next save, without the fault, commits them all again.
TEST(FaultCodes, ACommitThatFailsForAnyOneFileFailsTheSaveAndRollsItBack) {
  struct Format {
    const char* name;
    bool jam;
    uint64_t commits;  // the commits one save of FaultyPost makes, file by file
  } formats[] = {
      {"Hudson: the text, three records, ECHOMAIL.BBS and the counters at once", false, 6},
      {"JAM: .JDT, .JHR and .JDX at once", true, 3},
  };
  for (const Format& format : formats) {
    SCOPED_TRACE(format.name);
    TempDir tmp;
    ScopedCwd cwd(tmp.path());
    const fs::path dir = tmp.path() / "base";
    fs::create_directories(dir);
    const std::string id = format.jam ? JamId(dir / "echo") : HudsonId(4, dir);
    if (format.jam) MakeEmptyJamBase(dir / "echo");
    ASSERT_EQ(PostToArea(id, FaultyPost(false)), 0);  // the export list exists from now on
    ResetFileOpCounts();
    ASSERT_EQ(PostToArea(id, FaultyPost(false)), 0);
    EXPECT_EQ(FileOpCount(FileOp::kSync), format.commits) << "every file written is committed";

    for (uint64_t failing = 1; failing <= format.commits; ++failing) {
      SCOPED_TRACE("the commit of file " + std::to_string(failing) + " fails");
      const Snapshot before = SnapshotDir(dir);
      {
        ScopedFileFault fault(FileOp::kSync, failing, EIO);
        EXPECT_EQ(PostToArea(id, FaultyPost(false)), 29);
        EXPECT_EQ(FileFaultsFired(), 1u);
      }
      EXPECT_TRUE(SnapshotDir(dir) == before) << "the failed save changed the base";
    }
    ASSERT_EQ(PostToArea(id, FaultyPost(false)), 0);
    if (format.jam) {
      const readers::JamBase base = readers::ReadJamBase(dir / "echo");
      EXPECT_TRUE(base.consistent()) << base.ProblemsText();
      EXPECT_EQ(base.messages.size(), 3u);
    } else {
      const readers::HudsonBase base = readers::ReadHudsonBase(dir);
      EXPECT_TRUE(base.consistent()) << base.ProblemsText();
      EXPECT_EQ(base.messages.size(), 3u);
    }
  }
}

// Runs one post in a child process whose files may not grow past `limit` bytes (SIGXFSZ
// ignored, so the write answers "file too large", which is disk full). Answers the save's code.
int PostUnderFileSizeLimit(const std::string& areaId, const Post& post, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl {
      limit, limit
    };
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(250);
    _exit(static_cast<int>(PostToArea(areaId, post) & 0xFF));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

uintmax_t LargestFile(const fs::path& dir) {
  uintmax_t largest = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) largest = std::max(largest, e.file_size());
  }
  return largest;
}

TEST(DiskFullTest, HudsonBaseUnchangedThenNextSaveSucceeds) {
  TempDir tmp;
  const std::string id = HudsonId(9, tmp.path());
  ASSERT_EQ(PostToArea(id, Post{}), 0);
  Post big = FaultyPost(true);  // 36 blocks of text
  for (uintmax_t extra : {0, 1, 300, 5000}) {
    const Snapshot before = SnapshotDir(tmp.path());
    const int code = PostUnderFileSizeLimit(id, big, LargestFile(tmp.path()) + extra);
    EXPECT_EQ(code, 39) << "limit +" << extra;
    EXPECT_TRUE(SnapshotDir(tmp.path()) == before) << "limit +" << extra;
  }
  ASSERT_EQ(PostToArea(id, big), 0);
  readers::HudsonBase base = readers::ReadHudsonBase(tmp.path());
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_EQ(base.echomail, (std::vector<uint16_t>{1}));
}

TEST(DiskFullTest, JamBaseUnchangedThenNextSaveSucceeds) {
  TempDir tmp;
  fs::path work = tmp.path() / "cwd";
  fs::create_directories(work);
  ScopedCwd cwd(work);
  const fs::path basePath = tmp.path() / "jam";
  MakeEmptyJamBase(basePath);
  const std::string id = JamId(basePath);
  ASSERT_EQ(PostToArea(id, Post{}), 0);
  for (bool longText : {false, true}) {
    for (uintmax_t extra : {0, 1, 100}) {
      SCOPED_TRACE((longText ? "long text, limit +" : "short text, limit +") +
                   std::to_string(extra));
      const Snapshot before = SnapshotDir(tmp.path());
      EXPECT_EQ(PostUnderFileSizeLimit(id, FaultyPost(longText), LargestFile(tmp.path()) + extra),
                39);
      EXPECT_TRUE(SnapshotDir(tmp.path()) == before);
      EXPECT_TRUE(fs::is_empty(work));
    }
  }
  ASSERT_EQ(PostToArea(id, FaultyPost(true)), 0);
  readers::JamBase base = readers::ReadJamBase(basePath);
  EXPECT_TRUE(base.consistent()) << base.ProblemsText();
  EXPECT_EQ(base.messages.size(), 2u);
}

}  // namespace
}  // namespace kivo::test
