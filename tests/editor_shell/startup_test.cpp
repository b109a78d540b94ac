// Start-up and the files of the shell: the working copy and its lock, KIVO.CFG loaded or
// created, the save, the compare.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "editor/shell/config_files.h"
#include "editor/shell/working_copy_claim.h"
#include "platform/runtime_error.h"
#include "tests/editor_shell/editor_bench.h"
#include "tests/editor_shell/editor_files.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using editor::WorkingCopyClaim;

// Returns the number of the RuntimeError that the step throws, or 0 if it throws nothing. An
// exception of another type passes through and fails the test.
uint16_t RuntimeErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return 0;
}

// Gives 0 when stat fails, so a missing file does not pass for an existing one.
ino_t InodeOf(const fs::path& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(StartUp, WorkingCopyIsKivoCfgAndAMissingKivoCfgIsCreated) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  {
    // Claim is given no path, so the scoped change of directory has to come first.
    WorkingCopyClaim claim;
    ASSERT_EQ(claim.Claim(), WorkingCopyClaim::Outcome::kClaimed);
    claim.Fill();
    EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(false));
    EXPECT_EQ(ReadFileBytes(dir / "KIVO.$$$"), ConfigImage(false));
    claim.Remove();
    EXPECT_FALSE(fs::exists(dir / "KIVO.$$$"));
  }
  // An existing KIVO.CFG is used as it is; a longer working copy left by a crash is cut.
  WriteConfig(dir.path(), true);
  // The image is 82889 bytes long, so a copy written over these 90000 bytes without cutting the
  // file would leave 7111 bytes of 0xEE at the end.
  WriteFileBytes(dir / "KIVO.$$$", std::vector<uint8_t>(90000, 0xEE));
  WorkingCopyClaim claim;
  ASSERT_EQ(claim.Claim(), WorkingCopyClaim::Outcome::kClaimed);
  claim.Fill();
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.$$$"), ConfigImage(true));
}

TEST(StartUp, ASecondEditorFindsTheWorkingCopyInUseAndChangesNothing) {
  EditorDirectory dir(true);
  WorkingCopyClaim first;
  ASSERT_EQ(first.Claim(), WorkingCopyClaim::Outcome::kClaimed);
  first.Fill();
  std::vector<uint8_t> edits = ConfigImage(true);
  edits[100] = 'X';
  // Written behind the first claim's back, so that a second Claim that cut or refilled the file
  // would be noticed.
  WriteFileBytes(dir / "KIVO.$$$", edits);

  WorkingCopyClaim second;
  EXPECT_EQ(second.Claim(), WorkingCopyClaim::Outcome::kInUse);
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.$$$"), edits);

  first.Remove();
  // An object whose claim was refused can try again once the holder has removed the working copy.
  EXPECT_EQ(second.Claim(), WorkingCopyClaim::Outcome::kClaimed);
}

TEST(StartUp, BadFilesEndWithTheRunTimeErrorAndLeaveKivoCfgAlone) {
  {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    // Too short for a whole configuration: Claim still succeeds, and only Fill, which reads
    // KIVO.CFG, fails with 100. The file must not be completed or replaced by a new one.
    const std::vector<uint8_t> shortFile(1000, 0x41);
    WriteFileBytes(dir / "KIVO.CFG", shortFile);
    WorkingCopyClaim claim;
    ASSERT_EQ(claim.Claim(), WorkingCopyClaim::Outcome::kClaimed);
    EXPECT_EQ(RuntimeErrorOf([&] { claim.Fill(); }), 100);
    EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), shortFile);
  }
  {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    // A directory under this name is not a missing file, so nothing is created in its place and
    // Fill ends with error 5.
    fs::create_directory(dir / "KIVO.CFG");
    WorkingCopyClaim claim;
    ASSERT_EQ(claim.Claim(), WorkingCopyClaim::Outcome::kClaimed);
    EXPECT_EQ(RuntimeErrorOf([&] { claim.Fill(); }), 5);
    EXPECT_TRUE(fs::is_directory(dir / "KIVO.CFG"));
  }
  {
    TempDir dir;
    ScopedCwd cwd(dir.path());
    WriteConfig(dir.path(), true);
    // Here the directory has the name of the working copy, so the error already comes from Claim,
    // before any Fill.
    fs::create_directory(dir / "KIVO.$$$");
    WorkingCopyClaim claim;
    EXPECT_EQ(RuntimeErrorOf([&] { (void)claim.Claim(); }), 5);
    EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), ConfigImage(true));
  }
}

TEST(ConfigFiles, SaveReplacesKivoCfgWithTheWorkingCopy) {
  EditorDirectory dir(true);
  std::vector<uint8_t> edited = ConfigImage(true);
  edited[0] = 7;
  WriteFileBytes(dir / "KIVO.$$$", edited);
  // Read before the save, because afterwards the same path leads to the new file.
  const ino_t before = InodeOf(dir / "KIVO.CFG");
  editor::SaveWorkingCopyAsConfig();
  EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), edited);
  // A new file took the old one's place (it was not rewritten in place), and no temporary
  // file stays behind.
  EXPECT_NE(InodeOf(dir / "KIVO.CFG"), before);
  // The two entries are KIVO.CFG and the working copy, which the save leaves in place.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(ConfigFiles, CompareFindsEveryDifference) {
  struct Case {
    const char* name;
    size_t changedOffset;  // in the working copy; npos for none
    size_t configExtra;    // bytes behind the blocks of KIVO.CFG
    bool differs;
  };
  constexpr size_t kNone = std::string::npos;
  // The offsets on both sides of kCompareChunk catch a compare that loses a byte between two
  // reads, and 82888 is the last index of the 82889-byte image. In the rows with 10 extra bytes
  // KIVO.CFG is 82899 bytes long; with equal blocks the length alone has to count as a difference.
  const Case cases[] = {
      {"same bytes", kNone, 0, false},
      {"first byte", 0, 0, true},
      {"last byte of a chunk", editor::kCompareChunk - 1, 0, true},
      {"first byte of the next chunk", editor::kCompareChunk, 0, true},
      {"last byte of the file", 82888, 0, true},
      {"KIVO.CFG longer, same blocks", kNone, 10, true},
      {"KIVO.CFG longer and a change in the last chunk", 82000, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorDirectory dir(true);
    std::vector<uint8_t> workingCopy = ConfigImage(true);
    // Flipping the lowest bit changes the byte whatever value it had.
    if (c.changedOffset != kNone) workingCopy[c.changedOffset] ^= 1;
    WriteFileBytes(dir / "KIVO.$$$", workingCopy);
    std::vector<uint8_t> config = ConfigImage(true);
    config.resize(config.size() + c.configExtra, 0);
    WriteFileBytes(dir / "KIVO.CFG", config);
    EXPECT_EQ(editor::WorkingCopyDiffers(), c.differs);
  }
}

}  // namespace
}  // namespace kivo::test
