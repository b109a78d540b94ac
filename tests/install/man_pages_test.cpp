// The manual pages: each formats without a warning, through groff and through man, and holds
// the sections a sysop looks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/kivo_run.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// A program of the system, found on PATH (the runner takes a full path).
std::string Tool(const std::string& name) {
  const fs::path found = FindOnPath(name);
  return found.empty() ? name : found.string();
}

const fs::path kPages = fs::path(KIVO_SOURCE_DIR) / "docs" / "man";

std::vector<fs::path> Pages() {
  std::vector<fs::path> pages;
  for (const char* name : {"kivo.1", "kivocfg.1", "kivoupd.1", "kivomsg.1"})
    pages.push_back(kPages / name);
  return pages;
}

TEST(ManPages, FormatWithoutWarnings) {
  TempDir tmp;
  for (const fs::path& page : Pages()) {
    SCOPED_TRACE(page.filename().string());
    ASSERT_TRUE(fs::exists(page));
    const ProgramResult groff =
        RunProgram({Tool("groff"), "-man", "-ww", "-z", page.string()}, tmp.path());
    EXPECT_EQ(groff.exitCode, 0);
    EXPECT_EQ(groff.output, "");
    // As man shows it on an 80-column terminal; only its warnings reach the output.
    const ProgramResult man =
        RunProgram({Tool("sh"), "-c", "MANWIDTH=80 man --warnings=w -E UTF-8 -l \"$1\" >/dev/null",
                    "sh", page.string()},
                   tmp.path());
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_EQ(man.output, "");
  }
}

TEST(ManPages, HoldTheSectionsOfAToolOfTheField) {
  for (const fs::path& page : Pages()) {
    SCOPED_TRACE(page.filename().string());
    const std::string text = ReadFileText(page);
    for (const char* section :
         {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH ENVIRONMENT",
          ".SH EXIT STATUS", ".SH EXAMPLES", ".SH SEE ALSO"}) {
      EXPECT_NE(text.find(std::string(section) + "\n"), std::string::npos) << section;
    }
  }
  // The engine's page names everything it reads from the environment and every file it keeps.
  const std::string kivo = ReadFileText(kPages / "kivo.1");
  for (const char* name :
       {".B TASK", ".B RA", ".B KIVO_DRIVES", ".B COMSPEC", ".B PATH", ".B KIVO.CFG", ".B KIVO.DAT",
        ".B KIVO.LOG", ".B EXCLUDE.CTL", "BDAY.TMP", "SCAN.TMP", ".B KIVO.$$$", ".B KIVO.DOC",
        "run lock", ".B 64"}) {
    EXPECT_NE(kivo.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kivo::test
