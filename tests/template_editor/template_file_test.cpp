// Template files: the path split, the backup name, loading (line feeds removed, the size
// limit, a missing file), the disk form with its line-feed limit, and the block copy.
#include "editor/template_editor/template_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/template_editor/template_buffer.h"
#include "platform/file_faults.h"
#include "tests/support/temp_dir.h"

namespace kivo::editor {
namespace {

using kivo::test::ReadFileText;
using kivo::test::WriteFileText;

// The cut falls behind the last backslash, slash or colon, and that separator stays with the
// directory. Joining the two parts therefore gives back the input unchanged: "C:X.MSG" splits into
// "C:" and "X.MSG". Either part may be empty.
TEST(TemplatePath, SplitsDirectoryAndName) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  for (const Case& c : std::vector<Case>{{"C:\\TPL\\USERWE1.MSG", "C:\\TPL\\", "USERWE1.MSG"},
                                         {"/srv/tpl/a.msg", "/srv/tpl/", "a.msg"},
                                         {"C:X.MSG", "C:", "X.MSG"},
                                         {"X.MSG", "", "X.MSG"},
                                         {"C:\\TPL\\", "C:\\TPL\\", ""}}) {
    const TemplatePath split = SplitTemplatePath(c.path);
    EXPECT_EQ(split.directory, c.directory) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
    EXPECT_EQ(split.full(), c.path);
  }
  // An existing extension is replaced, while a name without one gets .BAK appended.
  EXPECT_EQ(BackupNameOf("USERWE1.MSG"), "USERWE1.BAK");
  EXPECT_EQ(BackupNameOf("NOEXT"), "NOEXT.BAK");
}

class TemplateFileTest : public ::testing::Test {
 protected:
  // Must stay declared before cwd, which is built from its path. Members are destroyed in reverse
  // order, so the working directory is released before the directory object goes away.
  kivo::test::TempDir dir;
  // Lets the tests pass bare names such as "T.MSG" to the code while they write and check the same
  // files through dir.
  kivo::test::ScopedCwd cwd{dir.path()};
};

TEST_F(TemplateFileTest, LoadRemovesLineFeedsAndKeepsTheBufferLimit) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    bool tooBig;
  };
  const size_t capacity = TemplateBuffer::kCapacity;
  const std::vector<Case> cases = {
      {"lines on disk end with CR LF", "one\r\ntwo\r\n", "one\rtwo\r", false},
      {"stray line feeds go too", "a\n\nb\r", "ab\r", false},
      {"a full buffer loads quietly", std::string(capacity, 'x'), std::string(capacity, 'x'),
       false},
      {"one byte more is too big and is lost", std::string(capacity, 'x') + "y",
       std::string(capacity, 'x'), true},
  };
  for (const Case& c : cases) {
    WriteFileText(dir / "T.MSG", c.bytes);
    const LoadedTemplate loaded = LoadTemplate("T.MSG");
    EXPECT_EQ(loaded.text, c.text) << c.name;
    EXPECT_EQ(loaded.tooBig, c.tooBig) << c.name;
    // Text over the limit is cut and flagged by tooBig alone; it does not count as a failed read.
    EXPECT_FALSE(loaded.readError) << c.name;
  }
}

TEST_F(TemplateFileTest, MissingFileIsAnEmptyText) {
  const LoadedTemplate loaded = LoadTemplate("NONE.MSG");
  EXPECT_EQ(loaded.text, "");
  EXPECT_FALSE(loaded.tooBig);
  EXPECT_FALSE(loaded.readError);
}

TEST_F(TemplateFileTest, FailedReadIsAReadError) {
  WriteFileText(dir / "T.MSG", "some text\r\n");
  // The file exists and has content, so the empty text below comes from the failing read. A
  // missing file gives the same empty text, and only readError tells the two apart.
  ScopedFileFault fault(FileOp::kRead, 1, EIO, kFaultForever);
  const LoadedTemplate loaded = LoadTemplate("T.MSG");
  EXPECT_TRUE(loaded.readError);
  EXPECT_EQ(loaded.text, "");
}

TEST(DiskForm, LineFeedsFitWithinTheBuffer) {
  const size_t capacity = TemplateBuffer::kCapacity;
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
    size_t leftOut;
  };
  // Each size is chosen by the room left for line feeds. With capacity - 4 characters and two
  // carriage returns, two bytes remain and both line feeds fit. In the third case 6 + (capacity -
  // 7) leaves one byte for three carriage returns, so the last one gets it and two are counted as
  // left out.
  const std::vector<Case> cases = {
      {"a line feed after every carriage return", "a\rb\r\rc", "a\r\nb\r\n\r\nc", 0},
      {"exactly full with every line feed", std::string(capacity - 4, 'x') + "\r\r",
       std::string(capacity - 4, 'x') + "\r\n\r\n", 0},
      // Room for one line feed: the two nearest the start go without.
      {"line feeds that do not fit are left out from the start",
       "a\rb\rc\r" + std::string(capacity - 7, 'x'), "a\rb\rc\r\n" + std::string(capacity - 7, 'x'),
       2},
      {"a full text gets no line feed at all", std::string(capacity - 1, 'x') + "\r",
       std::string(capacity - 1, 'x') + "\r", 1},
  };
  for (const Case& c : cases) {
    const DiskForm form = ToDiskForm(c.text);
    EXPECT_EQ(form.bytes, c.bytes) << c.name;
    EXPECT_EQ(form.lineFeedsLeftOut, c.leftOut) << c.name;
    EXPECT_LE(form.bytes.size(), capacity) << c.name;
  }
}

TEST_F(TemplateFileTest, CopyInBlocksKeepsEveryByte) {
  std::string bytes;
  // The pattern repeats every 251 bytes, out of step with power-of-two blocks: 1024 bytes further
  // on, the values are shifted by 20. A lost, repeated or swapped block of such a size would show.
  // The values also include NUL, CR and LF, which must pass through untouched.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i % 251);
  WriteFileText(dir / "A.MSG", bytes);
  ASSERT_TRUE(CopyFileInBlocks("A.MSG", "A.BAK").ok());
  EXPECT_EQ(ReadFileText(dir / "A.BAK"), bytes);
  // Onto itself: nothing happens, and nothing is lost.
  ASSERT_TRUE(CopyFileInBlocks("A.MSG", "a.msg").ok());
  // The two names differ only in case and must be recognised as one file, since opening the target
  // for writing would empty the source before it was read.
  EXPECT_EQ(ReadFileText(dir / "A.MSG"), bytes);
  EXPECT_EQ(CopyFileInBlocks("NONE.MSG", "NONE.BAK"), 2);
}

TEST_F(TemplateFileTest, EmptyUnnamedFileIsRemoved) {
  WriteFileText(dir / "UNAMED.TXT", "");
  RemoveEmptyUnnamedFile();
  EXPECT_FALSE(std::filesystem::exists(dir / "UNAMED.TXT"));
  // Same name, but with four bytes in it: the size decides, so text that was saved under this name
  // survives.
  WriteFileText(dir / "UNAMED.TXT", "kept");
  RemoveEmptyUnnamedFile();
  EXPECT_TRUE(std::filesystem::exists(dir / "UNAMED.TXT"));
}

}  // namespace
}  // namespace kivo::editor
