// Templates read for each message: from memory while the file stays as it was read, from the
// file again after every change of it, and never from a read that failed.
#include "engine/posting/template_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/dos_error.h"
#include "platform/file_faults.h"
#include "platform/file_stamp.h"
#include "tests/posting/posting_fixture.h"

namespace kivo {
namespace {

using test::PostingBbs;

constexpr const char* kTemplate = "C:\\TPL\\T.MSG";

// A stamp is trusted once the file's times lie far enough back (platform/file_stamp.h).
void WaitUntilSettled(const char* dosPath) {
  for (int i = 0; i < 100; ++i) {
    const std::optional<FileStamp> stamp = StampOf(dosPath);
    if (stamp && IsSettled(*stamp)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

TemplateLines LinesNow() {
  ResultCode opened;
  ResultCode closed;
  const std::shared_ptr<const TemplateLines> lines = OpenTemplate(kTemplate, opened, closed);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(closed, 0);
  return lines ? *lines : TemplateLines{"(not opened)"};
}

TEST(TemplateFile, AnUnchangedTemplateIsReadOnceAndEveryChangeIsSeen) {
  PostingBbs bbs;
  bbs.WriteTemplate("T.MSG", {"first", "text"});
  WaitUntilSettled(kTemplate);
  EXPECT_EQ(LinesNow(), (TemplateLines{"first", "text"}));
  ResetFileOpCounts();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LinesNow(), (TemplateLines{"first", "text"}));
  EXPECT_EQ(FileOpCount(FileOp::kOpen), 0u);

  // Rewritten where it is: the same file, the same size.
  std::FILE* file = std::fopen((bbs.root() / "TPL" / "T.MSG").c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite("FIRST", 1, 5, file), 5u);
  std::fclose(file);
  EXPECT_EQ(LinesNow(), (TemplateLines{"FIRST", "text"}));

  // A new file put in its place.
  test::WriteFileText(bbs.root() / "TPL" / "NEW.MSG", "new\r\n");
  std::filesystem::rename(bbs.root() / "TPL" / "NEW.MSG", bbs.root() / "TPL" / "T.MSG");
  EXPECT_EQ(LinesNow(), TemplateLines{"new"});

  // Gone: not opened, with the open's answer.
  std::filesystem::remove(bbs.root() / "TPL" / "T.MSG");
  ResultCode opened;
  ResultCode closed;
  EXPECT_EQ(OpenTemplate(kTemplate, opened, closed), nullptr);
  EXPECT_EQ(opened, dos::kFileNotFound);
}

// A read that fails ends the text where it failed, for that message only: the next message
// reads the file again.
TEST(TemplateFile, AReadThatFailedIsNotKept) {
  PostingBbs bbs;
  bbs.WriteTemplate("T.MSG", {"whole", "text"});
  WaitUntilSettled(kTemplate);
  {
    ScopedFileFault fault(FileOp::kRead, 1, EIO);
    EXPECT_EQ(LinesNow(), TemplateLines{});
  }
  EXPECT_EQ(LinesNow(), (TemplateLines{"whole", "text"}));
}

}  // namespace
}  // namespace kivo
