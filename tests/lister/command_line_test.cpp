// The command line of kivomsg: options and message numbers, the forms of AREA, the text's
// lines and how code page 437 reaches the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lister/area_location.h"
#include "lister/lister_error.h"
#include "lister/lister_options.h"
#include "lister/lister_output.h"
#include "lister/message_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bbs.h"

namespace kivo::test {
namespace {

using lister::AreaLocation;
using lister::ListerOptions;
using lister::NumberRange;
using lister::ParseListerOptions;

// Upper end of a range left open: "20-" is stored as {20, 0xFFFFFFFF}.
constexpr uint32_t kOpen = 0xFFFFFFFFu;

// Taken by value so that a test can pass a braced list; the list starts at the first real
// argument, without the program name.
ListerOptions Parse(std::vector<std::string> args) { return ParseListerOptions(args); }

// Short flags may be bundled, and options may stand before, between or after the area and the
// numbers. A single number becomes a range with equal ends, so "7" is {7, 7}.
TEST(ListerOptions, FlagsBaseAndNumbers) {
  const ListerOptions o = Parse({"-kd", "H001", "--base=/srv/mb", "7", "9-12", "20-", "--raw"});
  EXPECT_EQ(o.area, "H001");
  EXPECT_EQ(o.hudsonDirectory, "/srv/mb");
  EXPECT_EQ(o.numbers, (std::vector<NumberRange>{{7, 7}, {9, 12}, {20, kOpen}}));
  EXPECT_TRUE(o.kludges && o.deleted && o.raw);
  EXPECT_FALSE(o.all);
  EXPECT_TRUE(o.showsMessages());

  // The directory may follow -b as its own argument or be joined to it.
  EXPECT_EQ(Parse({"-b", "dir", "H002"}).hudsonDirectory, "dir");
  EXPECT_EQ(Parse({"-bdir", "H002"}).hudsonDirectory, "dir");
  // An area alone asks for the list; numbers or --all ask for the messages themselves.
  EXPECT_FALSE(Parse({"area"}).showsMessages());
  EXPECT_TRUE(Parse({"--all", "area"}).showsMessages());
  // After "--" a leading dash no longer marks an option, which lets an area have such a name.
  EXPECT_EQ(Parse({"--", "-odd-name"}).area, "-odd-name");
  // Help given first wins over the unknown option behind it, which would otherwise be a usage
  // error.
  EXPECT_TRUE(Parse({"--help", "--no-such-option"}).help);
  EXPECT_TRUE(Parse({"-V"}).version);
}

TEST(ListerOptions, MistakesAreUsageErrors) {
  // The rows cover a missing area, unknown options, a reversed range, numbers that are not
  // numeric, a --base with no value or an empty one, and 99999999999, which does not fit in 32
  // bits.
  const std::vector<std::vector<std::string>> mistakes = {
      {},
      {"-x", "area"},
      {"--kludge", "area"},
      {"area", "7-3"},
      {"area", "seven"},
      {"area", "-"},
      {"area", "1-x"},
      {"--base"},
      {"--base=", "H001"},
      {"area", "99999999999"},
  };
  for (const auto& args : mistakes) {
    EXPECT_THROW(Parse(args), lister::UsageError) << (args.empty() ? "(none)" : args.back());
  }
}

TEST(AreaLocation, FormsOfTheArgument) {
  TempDir tmp;
  std::filesystem::create_directories(tmp / "MB");
  // An empty header file in lower case is enough for the directory to be taken as a Hudson base.
  WriteFileText(tmp / "MB" / "msghdr.bbs", "");
  MakeEmptyJamBase(tmp / "welcome");
  // Maps C: to the temporary directory, so C:\MB is found as MB below it although the expected
  // result keeps the DOS spelling.
  ScopedEnv drives("KIVO_DRIVES", "C=" + tmp.path().string());
  const std::string root = tmp.path().string();
  struct Case {
    std::string area;
    std::optional<std::string> base;
    AreaLocation expected;
  };
  // The last value is the board, where 0 stands for the whole base or for a JAM area. In
  // "H017C:\MB\" the three digits give board 17 and the rest is the directory. A JAM extension is
  // cut off in either case, and the rest of the name keeps the case it was given in.
  const std::vector<Case> cases = {
      {"H001", std::nullopt, {AreaLocation::Format::kHudson, "", 1}},
      {"h200", std::string("/srv/mb"), {AreaLocation::Format::kHudson, "/srv/mb", 200}},
      {"H017C:\\MB\\", std::nullopt, {AreaLocation::Format::kHudson, "C:\\MB\\", 17}},
      {root + "/MB", std::nullopt, {AreaLocation::Format::kHudson, root + "/MB", 0}},
      {"C:\\MB", std::nullopt, {AreaLocation::Format::kHudson, "C:\\MB", 0}},
      {root + "/welcome", std::nullopt, {AreaLocation::Format::kJam, root + "/welcome", 0}},
      {root + "/WELCOME.JHR", std::nullopt, {AreaLocation::Format::kJam, root + "/WELCOME", 0}},
      {"JC:\\WELCOME", std::nullopt, {AreaLocation::Format::kJam, "C:\\WELCOME", 0}},
      {"JC:\\welcome.jlr", std::nullopt, {AreaLocation::Format::kJam, "C:\\welcome", 0}},
      // A J string whose base is missing stays a JAM area; opening it names the file.
      {"JC:\\NONE", std::nullopt, {AreaLocation::Format::kJam, "C:\\NONE", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(lister::LocateArea(c.area, c.base), c.expected);
  }
  // H000 has the form of a board but a number out of range, so it is a usage error, as is a --base
  // beside a JAM area. A path with no base and the too short "H1" are expected to fail with
  // ListerError.
  EXPECT_THROW(lister::LocateArea(root + "/none", std::nullopt), lister::ListerError);
  EXPECT_THROW(lister::LocateArea("H1", std::nullopt), lister::ListerError);
  EXPECT_THROW(lister::LocateArea("H000", std::nullopt), lister::UsageError);
  EXPECT_THROW(lister::LocateArea(root + "/welcome", std::string("/srv/mb")), lister::UsageError);
}

TEST(MessageText, LinesEndAtCrAndControlLinesAreMarked) {
  using lister::TextLine;
  struct Case {
    std::string text;
    std::vector<TextLine> lines;
  };
  // CR, LF and CR LF each end one line, and a break at the end of the text adds no empty line:
  // "a\r\rb\r\r" gives a, empty, b, empty. A control line starts with byte 1 or with "SEEN-BY:"
  // including the colon; byte 1 further along the line does not count.
  const std::vector<Case> cases = {
      {"a\rb\r", {{"a", false}, {"b", false}}},
      {"a\r\nb", {{"a", false}, {"b", false}}},
      {"a\nb\n", {{"a", false}, {"b", false}}},
      {"a\r\rb\r\r", {{"a", false}, {"", false}, {"b", false}, {"", false}}},
      {"\x01MSGID: 1:2/3 4\rSEEN-BY: 2/3\rSEEN-BY 2/3\rx\x01y",
       {{"\x01MSGID: 1:2/3 4", true},
        {"SEEN-BY: 2/3", true},
        {"SEEN-BY 2/3", false},
        {"x\x01y", false}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lister::SplitMessageText(c.text), c.lines) << c.text;
}

TEST(Displayed, Cp437BecomesUtf8AndNoEscapeReachesTheTerminal) {
  const lister::OutputStyle utf8{};
  // 0x84 is ä and 0xB0 a light shade block in code page 437; the tab passes unchanged.
  EXPECT_EQ(lister::Displayed("K\x84se\t\xB0", utf8), "K\xC3\xA4se\t\xE2\x96\x91");
  // ESC [ 2 J would clear the reader's screen; it is shown as the PC shows code 27.
  const std::string shown = lister::Displayed("\x1b[2J", utf8);
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
  EXPECT_EQ(shown, "\xE2\x86\x90[2J");
  // This style passes the bytes through as stored, the escape included.
  EXPECT_EQ(lister::Displayed("K\x84se\x1b", {true, false}), "K\x84se\x1b");
}

}  // namespace
}  // namespace kivo::test
