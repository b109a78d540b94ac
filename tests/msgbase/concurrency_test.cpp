// Eight processes post 200 messages each into one Hudson base and one JAM base at the same
// time. Afterwards both bases hold all 1600 messages, numbered without gaps or repeats, with
// counters that count them and every text as it was written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/msgbase/msgbase_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWriters = 8;
constexpr int kMessagesEach = 200;

// The text of message `i` of writer `w`: its name, and a line whose length and letters
// depend on both, so that a text mixed with another one or cut short is recognised.
// Every tenth text is long enough to pass through a JAM temporary file, so that eight
// processes use temporary files in one directory at the same time.
std::string Body(int w, int i) {
  size_t length = static_cast<size_t>(50 + (w * 37 + i * 11) % 400) + (i % 10 == 0 ? 4500 : 0);
  return std::string(length, static_cast<char>('a' + (w + i) % 26));
}
std::string Title(int w, int i) {
  return "writer " + std::to_string(w) + " message " + std::to_string(i);
}

Post MessageOf(int w, int i) {
  Post post;
  post.kind = w % 2 ? MailKind::kEchomail : MailKind::kLocal;
  post.exportPending = true;
  post.subject = Title(w, i);
  post.controlLines = {"\x01MSGID: 2:280/1 " + std::to_string(w * 1000 + i)};
  post.lines = {Title(w, i), Body(w, i)};
  return post;
}

int BoardOf(int w) { return 1 + w % 4; }

// Parses a text back into (writer, message); (-1, -1) when it is not one of ours intact.
std::pair<int, int> Identify(const std::string& text, bool hudson) {
  int w = -1, i = -1;
  const size_t start = text.find("writer ");
  if (start == std::string::npos ||
      std::sscanf(text.c_str() + start, "writer %d message %d", &w, &i) != 2) {
    return {-1, -1};
  }
  std::string expected = Title(w, i) + "\r" + Body(w, i) + "\r";
  // Hudson keeps control lines in the text.
  if (hudson) expected = "\x01MSGID: 2:280/1 " + std::to_string(w * 1000 + i) + "\r" + expected;
  return text == expected ? std::make_pair(w, i) : std::make_pair(-1, -1);
}

TEST(ConcurrencyTest, EightWritersTwoHundredMessagesEach) {
  TempDir tmp;
  const fs::path hudsonDir = tmp / "hudson";
  fs::create_directory(hudsonDir);
  const fs::path jamBase = tmp / "jam" / "echo";
  fs::create_directory(tmp / "jam");
  MakeEmptyJamBase(jamBase, 1);
  // The Hudson base exists before the writers start, as RemoteAccess's base does.
  ASSERT_TRUE(CloseArea(OpenArea(HudsonId(1, hudsonDir))));
  const fs::path work = tmp / "cwd";
  fs::create_directory(work);
  ScopedCwd cwd(work);

  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < kMessagesEach; ++i) {
        if (PostToArea(HudsonId(BoardOf(w), hudsonDir), MessageOf(w, i)) != 0) ++failures;
        if (PostToArea(JamId(jamBase), MessageOf(w, i)) != 0) ++failures;
      }
      _exit(failures > 100 ? 100 : failures);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a writer had " << WEXITSTATUS(status) << " failed saves";
  }

  EXPECT_TRUE(fs::is_empty(work)) << "temporary files were left behind";

  const size_t total = kWriters * kMessagesEach;
  readers::HudsonBase hudson = readers::ReadHudsonBase(hudsonDir);
  EXPECT_TRUE(hudson.consistent()) << hudson.ProblemsText();
  ASSERT_EQ(hudson.messages.size(), total);
  EXPECT_EQ(hudson.highMsg, total);
  EXPECT_EQ(hudson.totalActive, total);
  for (int board = 1; board <= 4; ++board) {
    EXPECT_EQ(hudson.boardActive[board - 1], total / 4) << "board " << board;
  }
  EXPECT_EQ(hudson.echomail.size(), total / 2);
  std::set<std::pair<int, int>> seen;
  for (size_t k = 0; k < total; ++k) {
    const readers::HudsonMessage& m = hudson.messages[k];
    EXPECT_EQ(m.number, k + 1);
    auto id = Identify(m.text, true);
    ASSERT_NE(id.first, -1) << "message " << m.number << " has a broken text";
    EXPECT_EQ(m.board, BoardOf(id.first));
    EXPECT_EQ(m.subject, Title(id.first, id.second));
    EXPECT_TRUE(seen.insert(id).second) << "message stored twice";
  }

  readers::JamBase jam = readers::ReadJamBase(jamBase);
  EXPECT_TRUE(jam.consistent()) << jam.ProblemsText();
  ASSERT_EQ(jam.messages.size(), total);
  EXPECT_EQ(jam.header.activeMsgs, total);
  EXPECT_EQ(jam.header.modCounter, total + 1);
  seen.clear();
  for (size_t k = 0; k < total; ++k) {
    const readers::JamMessage& m = jam.messages[k];
    EXPECT_EQ(m.number, k + 1);
    auto id = Identify(m.text, false);
    ASSERT_NE(id.first, -1) << "message " << m.number << " has a broken text";
    EXPECT_EQ(m.msgId(), "2:280/1 " + std::to_string(id.first * 1000 + id.second));
    EXPECT_TRUE(seen.insert(id).second) << "message stored twice";
  }
}

// Several nodes that post the first message of a system at the same moment all find no base:
// exactly one makes it, the others wait for it, and every message is saved into one
// consistent base. Run a number of rounds, each with a fresh directory, so that the writers
// meet in every phase of the creation.
TEST(ConcurrencyTest, WritersThatFindNoBaseMakeItOnceAndAllSave) {
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir tmp;
    const fs::path hudsonDir = tmp / "new";  // not there yet: the writers make it
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(go[1]);
        char byte;
        if (read(go[0], &byte, 1) != 0) _exit(99);  // all start when the pipe closes
        const uint16_t code = PostToArea(HudsonId(BoardOf(w), hudsonDir), MessageOf(w, round));
        if (code != 0) std::fprintf(stderr, "writer %d: code %u\n", w, code);
        _exit(code == 0 ? 0 : 1);
      }
      ASSERT_GT(pid, 0);
      children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
    }
    readers::HudsonBase hudson = readers::ReadHudsonBase(hudsonDir);
    EXPECT_TRUE(hudson.consistent()) << hudson.ProblemsText();
    EXPECT_EQ(hudson.messages.size(), static_cast<size_t>(kWriters));
    EXPECT_EQ(hudson.highMsg, static_cast<uint32_t>(kWriters));
  }
}

}  // namespace
}  // namespace kivo::test
