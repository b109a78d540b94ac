// The text rules of the scanner on single lines, checked against the lines the log builder
// makes in each style: where the caller's name, an upload's name and a password are cut out.
#include <gtest/gtest.h>

#include <string>

#include "engine/log_scanner.h"
#include "tools/ra_log_builder.h"

namespace kivo::test {
namespace {

TEST(LogLines, PrefixLengthsByLogStyle) {
  const LogPrefixLengths s0 = PrefixLengthsOf(0), s1 = PrefixLengthsOf(1), s7 = PrefixLengthsOf(7);
  EXPECT_EQ((std::vector<size_t>{s0.onLine, s0.external, s0.upload, s0.password}),
            (std::vector<size_t>{23, 23, 39, 45}));
  EXPECT_EQ((std::vector<size_t>{s1.onLine, s1.external, s1.upload, s1.password}),
            (std::vector<size_t>{12, 12, 28, 34}));
  EXPECT_EQ((std::vector<size_t>{s7.onLine, s7.external, s7.upload, s7.password}),
            (std::vector<size_t>{0, 0, 0, 0}));
}

TEST(LogLines, TheBuildersLinesAreCutWhereRemoteAccessPutsTheText) {
  for (uint8_t style : std::initializer_list<uint8_t>{0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(style));
    RaLogBuilder log(style);
    log.Session("John Smith").Upload("C:\\FILES\\UPLOAD\\NEWFILE.ZIP").IncorrectPassword("SeCrEt");
    const std::vector<std::string>& lines = log.lines();
    EXPECT_EQ(CallerNameOf(lines[2], style), "John Smith");
    EXPECT_EQ(UploadNameOf(lines[3], style), "NEWFILE.ZIP    ");
    if (style != 2) {
      EXPECT_EQ(PasswordOf(lines[4], style), "SeCrEt");
    }
  }
  RaLogBuilder log(0);
  log.Session("John Smith");
  EXPECT_EQ(log.lines()[2], "+ 20-Dec 10:00:00 RA01 John Smith on-line at 2400 bps");
  RaLogBuilder compact(1);
  compact.Session("John Smith");
  EXPECT_EQ(compact.lines()[2], "+ 10:00:00  John Smith on-line at 2400 bps");
}

TEST(LogLines, CallerName) {
  // Another style takes the whole start of the line as part of the name.
  EXPECT_EQ(CallerNameOf("+ 20-Dec 10:00:00 RA01 John Smith on-line at 2400 bps", 2),
            "+ 20-Dec 10:00:00 RA01 John Smith");
  // A name holding " on-line at" is cut at its first occurrence.
  EXPECT_EQ(CallerNameOf("+ 10:00:00  Mr on-line at on-line at 2400 bps", 1), "Mr");
  // Text is taken as it stands, whatever its bytes.
  EXPECT_EQ(CallerNameOf("+ 10:00:00  %USERNAME%\x01\xFF on-line at 300 bps", 1),
            "%USERNAME%\x01\xFF");
  // A line shorter than its prefix leaves no name; a line without " on-line at" is kept whole.
  EXPECT_EQ(CallerNameOf("on-line at", 0), "");
  EXPECT_EQ(CallerNameOf("+ 10:00:00  Name-on-line at", 1), "Name-on-line at");
}

TEST(LogLines, SessionMarkIsTheFirst29Characters) {
  EXPECT_EQ(SessionMarkOf("+ 20-Dec 10:00:00 RA01 John Smith on-line at 2400 bps"),
            "+ 20-Dec 10:00:00 RA01 John S");
  EXPECT_EQ(SessionMarkOf("short on-line at"), "short on-line at");
}

TEST(LogLines, UploadNameCutting) {
  const std::string prefix0(23, '#');
  struct Case {
    std::string afterPrefix;
    std::string name;
  } cases[] = {
      {"Upload [ZModem] C:\\FILES\\UPLOAD\\NEWFILE.ZIP", "NEWFILE.ZIP    "},
      {"Upload [ZModem] NOPATH.TXT", "NOPATH.TXT     "},
      // Another protocol moves the path; the cuts at "]" and blank find it again.
      {"Upload [Xmodem-1K] D:\\IN\\A.ARJ", "A.ARJ          "},
      {"Upload [ZModem] C:\\UP\\[v2] file name.zip", "name.zip       "},
      {"Upload [ZModem] C:\\UP\\VERYLONGNAME.TEXT", "VERYLONGNAME.TEXT"},
      {"Upload [ZModem] C:\\UP\\TRAILING ", "               "},
      // Paths logged with "/" (RemoteAccess under DOS emulation) are cut at the last separator
      // of either kind.
      {"Upload [ZModem] /srv/bbs/files/NEW.ZIP", "NEW.ZIP        "},
      {"Upload [ZModem] C:/FILES\\IN/MIXED.ARJ", "MIXED.ARJ      "},
      {"Upload [Xmodem-1K] /srv/in/B.LZH", "B.LZH          "},
      {"Upload [", "               "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UploadNameOf(prefix0 + c.afterPrefix, 0), c.name) << c.afterPrefix;
  }
}

TEST(LogLines, PasswordCutting) {
  const std::string prefix0(45, '#');
  EXPECT_EQ(PasswordOf(prefix0 + "abc\"", 0), "abc");
  EXPECT_EQ(PasswordOf(prefix0 + "a\"b\"\"\"", 0), "a\"b");
  EXPECT_EQ(PasswordOf(prefix0 + "\"", 0), "<Blank Entry>");
  EXPECT_EQ(PasswordOf(prefix0, 0), "<Blank Entry>");
  EXPECT_EQ(PasswordOf("short", 1), "<Blank Entry>");
  // Another style keeps the whole line.
  EXPECT_EQ(PasswordOf("Incorrect password = \"x\"", 2), "Incorrect password = \"x");
}

TEST(LogLines, EmptySearchTextIsNeverFound) {
  EXPECT_FALSE(LineContains("anything", ""));
  EXPECT_FALSE(LineContains("", ""));
  EXPECT_TRUE(LineContains("Lost carrier", "carrier"));
  EXPECT_FALSE(LineContains("LOST CARRIER", "Lost carrier"));
  EXPECT_TRUE(LineContainsAny("x RA01 y", {"", " RA0"}));
}

}  // namespace
}  // namespace kivo::test
