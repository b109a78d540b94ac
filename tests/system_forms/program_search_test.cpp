// The program search that the editor's command-line check and the engine's runner share: the
// caller's extension order, the bare executable name last, directories before extensions, and
// the extension it reports.
#include "platform/program_search.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kEditorOrder = {".BAT", ".COM", ".EXE"};
constexpr std::array<std::string_view, 3> kEngineOrder = {".COM", ".EXE", ".BAT"};

class ProgramSearchTest : public ::testing::Test {
 protected:
  ProgramSearchTest()
      : drives_("KIVO_DRIVES", "C=" + (temp_ / "c").string()), path_("PATH", "C:\\BIN1;C:\\BIN2") {
    for (const char* name : {"p.bat", "p.com", "p.exe", "q", "r", "s.exe"}) {
      Write(temp_ / "c" / "bin1" / name, std::string_view(name) != "r");
    }
    Write(temp_ / "c" / "bin2" / "q.exe", true);
    Write(temp_ / "c" / "bin2" / "r.com", true);
    Write(temp_ / "c" / "work" / "s.bat", false);
    cwd_ = std::make_unique<ScopedCwd>(temp_ / "c" / "work");
  }

  static void Write(const fs::path& file, bool executable) {
    fs::create_directories(file.parent_path());
    WriteFileText(file, "#!/bin/sh\n");
    fs::permissions(file, executable ? fs::perms(0755) : fs::perms(0644));
  }

  // "directory/file extension" of the hit, relative to drive C, or "-".
  std::string Find(std::string_view name, std::span<const std::string_view> order) const {
    const std::optional<ProgramSearchHit> hit = SearchProgram(name, order);
    if (!hit) return "-";
    return fs::relative(hit->hostPath, temp_ / "c").string() + " " + hit->extension;
  }

 private:
  TempDir temp_;
  ScopedEnv drives_;
  ScopedEnv path_;
  std::unique_ptr<ScopedCwd> cwd_;
};

TEST_F(ProgramSearchTest, ExtensionOrderIsTheCallersAndTheBareNameComesLast) {
  EXPECT_EQ(Find("P", kEditorOrder), "bin1/p.bat .BAT");
  EXPECT_EQ(Find("P", kEngineOrder), "bin1/p.com .COM");
  EXPECT_EQ(Find("P.EXE", kEditorOrder), "bin1/p.exe .EXE");
  // A directory is searched for every extension and the bare name before the next one.
  EXPECT_EQ(Find("Q", kEditorOrder), "bin1/q ");
  // A bare name without an executable bit does not count.
  EXPECT_EQ(Find("R", kEditorOrder), "bin2/r.com .COM");
  // The current directory comes first.
  EXPECT_EQ(Find("S", kEditorOrder), "work/s.bat .BAT");
  EXPECT_EQ(Find("C:\\BIN1\\S", kEditorOrder), "bin1/s.exe .EXE");
  EXPECT_EQ(Find("T", kEditorOrder), "-");
}

TEST_F(ProgramSearchTest, PathIsReadInDosOrHostStyle) {
  for (const char* value : {"C:\\BIN1;;C:\\BIN2", "C:/BIN1;C:/BIN2"}) {
    ScopedEnv path("PATH", value);
    EXPECT_EQ(PathDirectories().size(), 2u) << value;
  }
  ScopedEnv host("PATH", "/usr/bin::/bin");
  EXPECT_EQ(PathDirectories(), (std::vector<std::string>{"/usr/bin", "/bin"}));
  ScopedEnv unset("PATH", std::nullopt);
  EXPECT_TRUE(PathDirectories().empty());
}

}  // namespace
}  // namespace kivo::test
