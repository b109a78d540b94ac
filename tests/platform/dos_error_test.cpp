#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/runtime_error.h"

namespace kivo {
namespace {

TEST(DosError, MapsErrnoToTheSystemsNumbers) {
  struct Case {
    int err;
    uint16_t dos;
  } cases[] = {{ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4},  {EACCES, 5},  {EROFS, 5},  {EBADF, 6},
               {ENODEV, 15}, {EAGAIN, 33}, {ENOSPC, 39}, {EDQUOT, 39}, {EFBIG, 39}, {0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.err, IoDirection::kRead), c.dos) << "errno " << c.err;
    EXPECT_EQ(DosErrorFromErrno(c.err, IoDirection::kWrite), c.dos) << "errno " << c.err;
  }
}

// An input/output error, and an errno DOS has no number for, is the fault of the direction
// the data went: a read fault on a read, a write fault on a write.
TEST(DosError, InputOutputErrorsKnowReadFromWrite) {
  EXPECT_EQ(DosErrorFromErrno(EIO, IoDirection::kRead), 30);
  EXPECT_EQ(DosErrorFromErrno(EIO, IoDirection::kWrite), 29);
  EXPECT_EQ(DosErrorFromErrno(EPROTO, IoDirection::kRead), 30);
  EXPECT_EQ(DosErrorFromErrno(EPROTO, IoDirection::kWrite), 29);
}

TEST(RuntimeErrorReport, ExitCodeIsTheErrorNumber) {
  EXPECT_EQ(RunProgram([]() -> int { throw RuntimeError(100, "KIVO.CFG", "read"); }), 100);
  EXPECT_EQ(RunProgram([] { return 0; }), 0);
}

}  // namespace
}  // namespace kivo
