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
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},  {EACCES, 5},  {EROFS, 5},
               {EBADF, 6},  {ENODEV, 15}, {EAGAIN, 33}, {ENOSPC, 39}, {EDQUOT, 39},
               {EFBIG, 39}, {EIO, 30},    {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.err), c.dos) << "errno " << c.err;
}

TEST(RuntimeErrorReport, ExitCodeIsTheErrorNumber) {
  EXPECT_EQ(RunProgram([]() -> int { throw RuntimeError(100, "KIVO.CFG", "read"); }), 100);
  EXPECT_EQ(RunProgram([] { return 0; }), 0);
}

}  // namespace
}  // namespace kivo
