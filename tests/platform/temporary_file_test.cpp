// Temporary files of ours: their name pattern, and the clean-up that removes only those whose
// writer is gone (a writer holds its file's lock while it has the file open).
#include "platform/temporary_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/whole_file.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::ScopedCwd;
using test::TempDir;
using test::WriteFileText;

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(TemporaryFileName, OnlyTheOnePatternIsOurs) {
  for (const char* name : {"KV~00000.TMP", "KV~3A9F0.TMP", "KV~FFFFF.TMP"}) {
    EXPECT_TRUE(IsTemporaryFileName(name)) << name;
  }
  for (const char* name :
       {"KV~3a9f0.TMP", "KV~3A9F.TMP", "KV~3A9F01.TMP", "KV~3A9G0.TMP", "KV~3A9F0.tmp",
        "KV~3A9F0.TXT", "KV3A9F01.TMP", "KIVO.TMP", "SCAN.TMP", ""}) {
    EXPECT_FALSE(IsTemporaryFileName(name)) << name;
  }
}

TEST(TemporaryFile, CreatedBesideItsTargetWithTheOnePattern) {
  TempDir dir;
  std::filesystem::create_directory(dir / "SUB");
  const ScopedCwd cwd(dir.path());
  SharedFile file;
  std::string name;
  ASSERT_TRUE(CreateTemporaryFile("SUB\\KIVO.CFG", file, name).ok());
  ASSERT_EQ(name.substr(0, 4), "SUB\\");
  EXPECT_TRUE(IsTemporaryFileName(name.substr(4)));
  EXPECT_EQ(Names(dir / "SUB"), std::set<std::string>{name.substr(4)});
}

// What a dead writer left goes; a file being written, and every other file, stays.
TEST(TemporaryFile, CleanUpRemovesOnlyTheFilesOfDeadWriters) {
  TempDir dir;
  const ScopedCwd cwd(dir.path());
  // A writer in this process that holds its file.
  SharedFile held;
  std::string heldName;
  ASSERT_TRUE(CreateTemporaryFile("KIVO.CFG", held, heldName).ok());
  // A writer killed while it had its file.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SharedFile file;
    std::string name;
    if (!CreateTemporaryFile("KIVO.DAT", file, name).ok()) _exit(1);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // A writer that closed its file without removing it, and files of other names.
  {
    SharedFile file;
    std::string name;
    ASSERT_TRUE(CreateTemporaryFile("KIVO.CFG", file, name).ok());
    ASSERT_TRUE(file.Close().ok());
  }
  WriteFileText(dir / "KV~1234.TMP", "not ours");
  WriteFileText(dir / "SCAN.TMP", "not ours either");
  ASSERT_EQ(Names(dir.path()).size(), 5u);

  EXPECT_EQ(RemoveAbandonedTemporaryFiles(""), 2);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{heldName, "KV~1234.TMP", "SCAN.TMP"}));
  // The writer still has its file, and can put it in place.
  ASSERT_TRUE(held.Write("new", 3).ok());
  ASSERT_TRUE(held.Close().ok());
  ASSERT_TRUE(ReplaceFile(heldName, "KIVO.CFG").ok());
  EXPECT_EQ(test::ReadFileText(dir / "KIVO.CFG"), "new");
}

TEST(TemporaryFile, AWholeFileWriteLeavesNoneBehind) {
  TempDir dir;
  const ScopedCwd cwd(dir.path());
  const std::vector<uint8_t> bytes = {1, 2, 3};
  ASSERT_TRUE(WriteWholeFile("KIVO.DAT", {bytes}).code.ok());
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"KIVO.DAT"});
}

}  // namespace
}  // namespace kivo
