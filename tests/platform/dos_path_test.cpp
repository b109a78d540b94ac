#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/shared_file.h"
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

// The drive map is read again whenever KIVO_DRIVES holds another value, and what was answered
// through the old map (the quick paths of the file operations among it) is not used again.
TEST_F(DosPathTest, ADriveMappedAnewIsFollowedAtTheNextLookup) {
  const std::string e = (tmp_ / "drive_e").string();
  fs::create_directories(e + "/ra");
  test::WriteFileText(e + "/ra/config.ra", "longer");
  const std::string file = "C:\\RA\\CONFIG.RA";
  struct Step {
    const char* what;
    std::optional<std::string> drives;
    std::string root;  // DriveRoot('C'); "" for none
    std::string host;  // where the file is found
    int64_t size;      // its size, or -1 when drive C is not mapped
  } steps[] = {
      {"as mapped first", "c=" + c_ + "/", c_, c_ + "/RA/CONFIG.RA", 1},
      {"another root", "C=" + e, e, e + "/ra/config.ra", 6},
      {"the same root written otherwise", " c = " + e + "/ ", e, e + "/ra/config.ra", 6},
      {"unset", std::nullopt, "", "", -1},
      {"set again to the first root", "C=" + c_, c_, c_ + "/RA/CONFIG.RA", 1},
      {"set but empty", "", "", "", -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    test::ScopedEnv drives("KIVO_DRIVES", step.drives);
    for (int lookup = 0; lookup < 2; ++lookup) {  // the second one through what was kept
      EXPECT_EQ(DriveRoot('c'), step.root);
      EXPECT_EQ(ResolveDosPath(file).path, step.host);
      EXPECT_EQ(QuickDosPath(file).error, step.host.empty() ? 15 : 0);
      EXPECT_EQ(FileSizeOf(file), step.size);
      SharedFile opened;
      EXPECT_EQ(SharedFile::Open(file, ShareMode::kReadOnly, opened), step.host.empty() ? 15 : 0);
      EXPECT_EQ(opened.hostPath(), step.host);
    }
  }
}

// The resolver keeps the directories it has found; each step below changes the tree between two
// lookups of the same paths, and every lookup must see the tree as it is now.
TEST_F(DosPathTest, KeptDirectoriesFollowRenamesRemovalsAndCaseChanges) {
  const fs::path drive = tmp_ / "drive_c";
  test::WriteFileText(drive / "RA" / "msgbase" / "MSGINFO.BBS", "x");
  const std::string info = "C:\\RA\\MSGBASE\\MSGINFO.BBS";
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string host;  // expected path below drive C, or "" for error 3
  } steps[] = {
      {"first lookup", [] {}, "/RA/msgbase/MSGINFO.BBS"},
      {"case change", [&] { fs::rename(drive / "RA" / "msgbase", drive / "RA" / "MsgBase"); },
       "/RA/MsgBase/MSGINFO.BBS"},
      {"directory renamed away", [&] { fs::rename(drive / "RA", drive / "OLD"); }, ""},
      {"a new one under another case",
       [&] {
         fs::create_directories(drive / "ra" / "MSGBASE");
         test::WriteFileText(drive / "ra" / "MSGBASE" / "MSGINFO.BBS", "x");
       },
       "/ra/MSGBASE/MSGINFO.BBS"},
      {"directory removed", [&] { fs::remove_all(drive / "ra"); }, ""},
      {"renamed back", [&] { fs::rename(drive / "OLD", drive / "Ra"); }, "/Ra/MsgBase/MSGINFO.BBS"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int lookup = 0; lookup < 2; ++lookup) {  // the second one goes through what was kept
      const HostPath got = ResolveDosPath(info);
      if (step.host.empty()) {
        EXPECT_EQ(got.error, 3);
      } else {
        EXPECT_EQ(got.error, 0);
        EXPECT_EQ(got.path, c_ + step.host);
      }
      // The file operations take the quick path and must come to the same answers.
      SharedFile file;
      EXPECT_EQ(SharedFile::Open("c:\\ra\\msgbase\\msginfo.bbs", ShareMode::kReadOnly, file),
                step.host.empty() ? 3 : 0);
      EXPECT_EQ(file.hostPath(), step.host.empty() ? "" : c_ + step.host);
      EXPECT_EQ(FileExists(info), !step.host.empty());
      EXPECT_EQ(DirectoryExists("C:\\RA\\MSGBASE"), !step.host.empty());
    }
  }
}

// A file made or removed through a directory that was kept lands where the directory is now,
// never under a name that is gone.
TEST_F(DosPathTest, CreateAndDeleteGoThroughTheDirectoryAsItIsNow) {
  const fs::path drive = tmp_ / "drive_c";
  SharedFile file;
  ASSERT_EQ(SharedFile::Create("C:\\RA\\MSGBASE\\ONE.DAT", file), 0);
  (void)file.Close();
  EXPECT_TRUE(fs::exists(drive / "RA" / "msgbase" / "ONE.DAT"));

  fs::rename(drive / "RA" / "msgbase", drive / "RA" / "MSGBASE");
  ASSERT_EQ(SharedFile::Create("C:\\RA\\MSGBASE\\TWO.DAT", file), 0);
  (void)file.Close();
  EXPECT_TRUE(fs::exists(drive / "RA" / "MSGBASE" / "TWO.DAT"));
  EXPECT_EQ(DeleteFile("C:\\RA\\MSGBASE\\one.dat"), 0);
  EXPECT_FALSE(fs::exists(drive / "RA" / "MSGBASE" / "ONE.DAT"));

  fs::rename(drive / "RA", drive / "GONE");
  EXPECT_EQ(SharedFile::Create("C:\\RA\\MSGBASE\\THREE.DAT", file), 3);
  EXPECT_EQ(SharedFile::CreateNew("C:\\RA\\MSGBASE\\THREE.DAT", file), 3);
  EXPECT_EQ(DeleteFile("C:\\RA\\MSGBASE\\TWO.DAT"), 3);
  EXPECT_TRUE(MakeDirectoryPath("C:\\RA\\MSGBASE\\SUB"));  // made anew, where the path says
  EXPECT_TRUE(fs::is_directory(drive / "RA" / "MSGBASE" / "SUB"));
  EXPECT_TRUE(fs::exists(drive / "GONE" / "MSGBASE" / "TWO.DAT"));
  EXPECT_FALSE(fs::exists(drive / "GONE" / "MSGBASE" / "THREE.DAT"));
  EXPECT_FALSE(fs::exists(drive / "GONE" / "MSGBASE" / "SUB"));
}

// A name that is not there is looked for in the directory's listing, which is kept while the
// directory stays as it was. Each step starts from a miss served by a kept listing (the
// directory's time is set an hour back, so that its listing is kept), changes the directory
// at once, and the next lookup must see the change.
TEST_F(DosPathTest, ANameMadeAfterAMissIsFoundAtOnce) {
  const fs::path drive = tmp_ / "drive_c";
  const fs::path base = drive / "RA" / "msgbase";
  struct Step {
    const char* what;
    std::string dos;  // looked up before and after the change
    std::function<void()> change;
    std::string host;  // expected below drive C after the change
  } steps[] = {
      {"created in another case", "C:\\RA\\MSGBASE\\NETMAIL.BBS",
       [&] { test::WriteFileText(base / "netmail.bbs", "x"); }, "/RA/msgbase/netmail.bbs"},
      {"created as given", "C:\\RA\\MSGBASE\\NETMAIL.BBS",
       [&] { test::WriteFileText(base / "NETMAIL.BBS", "x"); }, "/RA/msgbase/NETMAIL.BBS"},
      {"renamed into the name", "C:\\RA\\MSGBASE\\ECHOMAIL.BBS",
       [&] { fs::rename(base / "SPARE.TXT", base / "EchoMail.Bbs"); }, "/RA/msgbase/EchoMail.Bbs"},
      {"a directory made below", "C:\\RA\\MSGBASE\\SUB\\X.DAT",
       [&] { fs::create_directory(base / "sub"); }, "/RA/msgbase/sub/X.DAT"},
      {"the directory replaced by another of the same time", "C:\\RA\\MSGBASE\\NETMAIL.BBS",
       [&] {
         const auto time = fs::last_write_time(base);
         fs::rename(base, drive / "RA" / "OLD");
         fs::create_directory(base);
         test::WriteFileText(base / "Netmail.Bbs", "x");
         fs::last_write_time(base, time);
       },
       "/RA/msgbase/Netmail.Bbs"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const char* name : {"NETMAIL.BBS", "netmail.bbs", "ECHOMAIL.BBS", "EchoMail.Bbs"}) {
      fs::remove(base / name);
    }
    test::WriteFileText(base / "SPARE.TXT", "x");
    fs::last_write_time(base, fs::file_time_type::clock::now() - std::chrono::hours(1));
    for (int miss = 0; miss < 2; ++miss) {  // the second one through the kept listing
      const HostPath before = ResolveDosPath(step.dos);
      EXPECT_TRUE(before.error != 0 || !fs::exists(before.path));
    }
    step.change();
    const HostPath after = ResolveDosPath(step.dos);
    EXPECT_EQ(after.error, 0);
    EXPECT_EQ(after.path, c_ + step.host);
    if (step.host.ends_with(".BBS") || step.host.ends_with(".Bbs") || step.host.ends_with(".bbs")) {
      EXPECT_TRUE(FileExists(step.dos));
      SharedFile file;
      EXPECT_EQ(SharedFile::Open(step.dos, ShareMode::kReadOnly, file), 0);
      EXPECT_EQ(file.hostPath(), c_ + step.host);
    }
  }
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
