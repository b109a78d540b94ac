#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

// A drive C with RA\CONFIG.RA, RA\msgbase\ and a directory holding both "Name" and "NAME";
// drive letters are given in both cases in KIVO_DRIVES; D is mapped to a missing directory.
class DosPathTest : public ::testing::Test {
 protected:
  DosPathTest()
      : c_((tmp_ / "drive_c").string()),
        drives_("KIVO_DRIVES", "c=" + c_ + "/;D=" + (tmp_ / "missing").string()) {
    fs::create_directories(tmp_ / "drive_c" / "RA" / "msgbase");
    fs::create_directories(tmp_ / "drive_c" / "both");
    test::WriteFileText(tmp_ / "drive_c" / "RA" / "CONFIG.RA", "x");
    test::WriteFileText(tmp_ / "drive_c" / "both" / "Name", "x");
    test::WriteFileText(tmp_ / "drive_c" / "both" / "NAME", "x");
  }

  test::TempDir tmp_;
  std::string c_;
  test::ScopedEnv drives_;
};

TEST_F(DosPathTest, ResolvesDrivesCaseAndSeparators) {
  struct Case {
    std::string dos;
    std::string host;  // expected path below drive C, or "" when an error is expected
    uint16_t error;
  } cases[] = {
      {"C:\\RA\\Config.Ra", "/RA/CONFIG.RA", 0},  // case-insensitive match of each component
      {"c:/ra\\config.ra", "/RA/CONFIG.RA", 0},   // either letter case; separators mix
      {"C:\\RA\\MSGBASE\\MSGINFO.BBS", "/RA/msgbase/MSGINFO.BBS", 0},
      {"C:\\ra\\NewFile.Txt", "/RA/NewFile.Txt", 0},  // a missing last component keeps its case
      {"C:\\RA\\", "/RA", 0},                         // trailing separator: the directory
      {"C:RA\\CONFIG.RA", "/RA/CONFIG.RA", 0},        // relative to the drive's root
      {"C:", "", 0},                                  // the drive's root
      {"C:\\RA\\..\\RA\\.\\config.ra", "/RA/../RA/./CONFIG.RA", 0},
      {"C:\\both\\Name", "/both/Name", 0},  // the exact name wins over other matches
      {"C:\\both\\name", "/both/NAME", 0},  // of several matches the smallest in byte order
      {"E:\\RA\\CONFIG.RA", "", 15},        // unmapped drive
      {"1:\\RA", "", 3},                    // not a drive: a relative path that does not exist
      {"D:\\FILE", "", 3},                  // drive mapped to a missing directory
      {"C:\\NOPE\\CONFIG.RA", "", 3},       // missing directory
      {"C:\\RA\\CONFIG.RA\\X", "", 3},      // a file used as a directory
      {"", "", 3},
      {std::string("C:\\RA\\CON\0FIG.RA", 16), "", 3},  // an embedded NUL is no path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    const HostPath got = ResolveDosPath(c.dos);
    EXPECT_EQ(got.error, c.error);
    if (c.error == 0) {
      EXPECT_EQ(got.path, c_ + c.host);
    }
  }
}

TEST_F(DosPathTest, HostAndRelativePathsStand) {
  // A host path is not moved below any drive; its components are still found in any case.
  EXPECT_EQ(ResolveDosPath(c_ + "/RA/CONFIG.RA").path, c_ + "/RA/CONFIG.RA");
  std::string mixed = c_ + "\\ra/config.ra";
  EXPECT_EQ(ResolveDosPath(mixed).path, c_ + "/RA/CONFIG.RA");
  EXPECT_EQ(ResolveDosPath("/").path, "/");

  test::ScopedCwd cwd(tmp_ / "drive_c");
  EXPECT_EQ(ResolveDosPath("ra\\config.ra").path, "RA/CONFIG.RA");
  EXPECT_EQ(ResolveDosPath("KIVO.CFG").path, "KIVO.CFG");
  EXPECT_EQ(ResolveDosPath("nope\\KIVO.CFG").error, 3);
}

TEST_F(DosPathTest, DriveRootReadsTheMap) {
  EXPECT_EQ(DriveRoot('C'), c_);  // the trailing separator of the entry is dropped
  EXPECT_EQ(DriveRoot('c'), c_);
  EXPECT_EQ(DriveRoot('d'), (tmp_ / "missing").string());
  EXPECT_EQ(DriveRoot('E'), "");
  EXPECT_EQ(DriveRoot(0), "");
  {
    test::ScopedEnv odd("KIVO_DRIVES", ";;X;C=;c=/first;C=/second;=");
    EXPECT_EQ(DriveRoot('C'), "/first");
  }
  test::ScopedEnv none("KIVO_DRIVES", std::nullopt);
  EXPECT_EQ(ResolveDosPath("C:\\RA").error, 15);
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// KIVO_DRIVES as sysops write it: blanks are fine; a mapping that cannot work is named, with
// the whole value, so the warning says what to mend.
TEST(DriveMapping, BlanksAreAllowedAndEveryUnusableEntryIsNamed) {
  test::TempDir tmp;
  const std::string dir = tmp.path().string();
  struct Case {
    std::string value;
    std::string rootOfC;  // DriveRoot('C')
    std::string problem;  // a piece of DriveMappingProblem(), or "" for none at all
  } cases[] = {
      {"C=" + dir, dir, ""},
      {" c = " + dir + "/ ; ", dir, ""},
      {"C:" + dir, "", "\"C:" + dir + "\" is not of the form X=/directory"},
      {"CD=" + dir, "", "is not of the form"},
      {"1=" + dir + ";C=" + dir, dir, "\"1=" + dir + "\" is not of the form"},
      {"C=" + dir + "/missing", dir + "/missing", "drive C: " + dir + "/missing is no directory"},
  };
  for (const Case& c : cases) {
    test::ScopedEnv drives("KIVO_DRIVES", c.value);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DriveRoot('C'), c.rootOfC);
    const std::string problem = DriveMappingProblem();
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_EQ(problem.rfind("KIVO_DRIVES=\"" + c.value + "\": ", 0), 0u) << problem;
    }
  }
}

}  // namespace
}  // namespace kivo
