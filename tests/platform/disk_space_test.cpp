/*
 * Checks that disk space is looked up by drive letter through KIVO_DRIVES, and that an environment
 * variable set to nothing differs from an unset one.
 */
#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

TEST(DiskSpace, MappedDrivesAndTheCurrentDirectory) {
  test::TempDir tmp;
  test::ScopedEnv drives("KIVO_DRIVES",
                         "c=" + tmp.path().string() + ";D=" + (tmp / "missing").string());
  test::ScopedCwd cwd(tmp.path());
  // The entry written as "c" must answer for both letter cases; '\0' names no drive and stands for
  // the current directory.
  for (char letter : {'C', 'c', '\0'}) {
    SCOPED_TRACE(static_cast<int>(letter));
    const DiskSpace space = DiskSpaceOf(letter);
    EXPECT_EQ(space.error, 0);
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.freeBytes, space.totalBytes);
  }
  EXPECT_EQ(DiskSpaceOf('E').error, 15);
  EXPECT_EQ(DiskSpaceOf('*').error, 15);
  EXPECT_NE(DiskSpaceOf('D').error, 0);  // mapped to a directory that is not there
}

TEST(Environment, SetEmptyAndUnset) {
  {
    test::ScopedEnv set("KIVO_TEST_VARIABLE", "C:\\RA");
    EXPECT_EQ(GetEnv("KIVO_TEST_VARIABLE"), "C:\\RA");
  }
  {
    test::ScopedEnv empty("KIVO_TEST_VARIABLE", "");
    EXPECT_EQ(GetEnv("KIVO_TEST_VARIABLE"), "");
  }
  // Both scopes have ended, so nullopt is due here, while the empty value above still counted as
  // set.
  EXPECT_EQ(GetEnv("KIVO_TEST_VARIABLE"), std::nullopt);
  EXPECT_EQ(GetEnv(""), std::nullopt);
}

}  // namespace
}  // namespace kivo
