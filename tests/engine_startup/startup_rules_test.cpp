// The text rules of start-up: node number and node text, the RemoteAccess directory with its
// node substitutions, the CONFIG.RA path and the RemoteAccess log path; and the reset of the
// session part of the state record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/startup.h"

namespace kivo {
namespace {

TEST(StartupRules, NodeNumberIsTheDecimalValueOfTheWholeText) {
  // Leading blanks and a sign are accepted, but a character left over behind the digits makes the
  // whole text 0, so "3 " and "3A" do not give 3. A value outside int16_t gives 0 instead of
  // wrapping: 32767 stays, 32768 becomes 0.
  const std::vector<std::pair<std::string, int16_t>> cases = {
      {"3", 3},         {"  3", 3},   {"255", 255},       {"256", 256},       {"0", 0},  {"ABC", 0},
      {"", 0},          {"3 ", 0},    {"3A", 0},          {"-2", -2},         {"+7", 7}, {"-", 0},
      {"32767", 32767}, {"32768", 0}, {"-32768", -32768}, {"99999999999", 0},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(NodeNumberOf(text), number) << text;
}

TEST(StartupRules, NodeTextOutsideOneTo255BecomesOne) {
  // A valid text is kept as written, not printed back from its number, so " 12" keeps its blank.
  // "ABC" has the number 0, which is outside the range and gives "1".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3", "3"},   {"255", "255"}, {" 12", " 12"}, {"0", "1"},
      {"256", "1"}, {"ABC", "1"},   {"", "1"},      {"-3", "1"},
  };
  for (const auto& [raw, settled] : cases) EXPECT_EQ(SettleNodeText(raw), settled) << raw;
}

TEST(StartupRules, TaskWinsOverTheParameterUnlessEmpty) {
  const std::vector<std::string> args = {"7", "9"};
  EXPECT_EQ(RawNodeText(std::string("3"), args), "3");
  // Only a TASK of no characters gives way to the first argument; the blanks further down are a
  // value and win over "7".
  EXPECT_EQ(RawNodeText(std::string(""), args), "7");
  EXPECT_EQ(RawNodeText(std::nullopt, args), "7");
  EXPECT_EQ(RawNodeText(std::nullopt, {}), "");
  // Both hold at most 255 characters.
  EXPECT_EQ(RawNodeText(std::string(300, ' ') + "3", args), std::string(255, ' '));
  EXPECT_EQ(RawNodeText(std::nullopt, std::vector<std::string>{std::string(300, '7')}).size(),
            255u);
}

TEST(StartupRules, ConfigRaPathOfTheConfiguredDirectory) {
  struct Case {
    std::string configured;
    std::string node;
    std::string path;
  };
  // Every occurrence of a pattern is replaced. In the case for node 9, "*N", "%TASK%", "%NODE%"
  // and "%TASK%" each become 9, and the "NODE" left over has no "%" before it, so it stays:
  // A9999NODE. A CONFIG.RA at the end, in either case, counts as the file name and is not doubled.
  const std::vector<Case> cases = {
      {"C:\\RA*N\\", "3", "C:\\RA3\\Config.Ra"},
      {"c:\\ra*n\\", "3", "C:\\RA3\\Config.Ra"},
      {"c:\\ra\\", "1", "C:\\RA\\Config.Ra"},
      {"C:\\RA\\CONFIG.RA", "1", "C:\\RA\\Config.Ra"},
      {"c:\\ra\\config.ra", "1", "C:\\RA\\Config.Ra"},
      {"C:\\RA\\\\\\", "1", "C:\\RA\\Config.Ra"},
      {"C:\\", "1", "C:\\Config.Ra"},
      {"C:\\RA%TASK%\\", "4", "C:\\RA4\\Config.Ra"},
      {"C:\\RA%NODE%", "5", "C:\\RA5\\Config.Ra"},
      {"C:\\RA%TASK", "6", "C:\\RA6\\Config.Ra"},
      {"C:\\RA%NODE", "12", "C:\\RA12\\Config.Ra"},
      // "%TASK%" is replaced before "%TASK", so its closing "%" goes with it.
      {"C:\\%TASK%X", "3", "C:\\3X\\Config.Ra"},
      {"C:\\N*N\\*N", "2", "C:\\N2\\2\\Config.Ra"},
      {"C:\\A*N%TASK%%NODE%%TASK%NODE", "9", "C:\\A9999NODE\\Config.Ra"},
      {"/srv/bbs/ra/", "1", "/SRV/BBS/RA\\Config.Ra"},
  };
  for (const Case& c : cases) {
    // The two functions are checked as a pair, so the table does not fix which of them drops
    // trailing separators.
    EXPECT_EQ(ConfigRaPathIn(RaDirectoryFor(c.configured, c.node)), c.path) << c.configured;
  }
}

TEST(StartupRules, RemoteAccessLogPathIsUpperCasedWithTheNode) {
  EXPECT_EQ(RaLogPathFor("C:\\RA\\RA*N.LOG", "2"), "C:\\RA\\RA2.LOG");
  EXPECT_EQ(RaLogPathFor("c:\\ra\\ra*n.log", "2"), "C:\\RA\\RA2.LOG");
  EXPECT_EQ(RaLogPathFor("C:\\RA*N\\RA*N.LOG", "14"), "C:\\RA14\\RA14.LOG");
  // Only "*N" is a pattern in the log name.
  EXPECT_EQ(RaLogPathFor("C:\\RA%TASK%.LOG", "2"), "C:\\RA%TASK%.LOG");
  EXPECT_EQ(RaLogPathFor("", "2"), "");
}

TEST(StartupRules, ResetClearsTheSessionPartAndNothingElse) {
  OwnedRecord<StateRecord> record;
  // A non-zero fill tells a cleared field from an untouched one; on a zeroed record most checks
  // below would pass without any reset.
  record.bytes().fill(0x41);
  StateRecord& r = record.view();
  ResetSessionState(r);

  EXPECT_EQ(std::string(record.bytes().begin(), record.bytes().begin() + 10), "XXXXXXXXXX");
  for (const std::string& text :
       {r.userName(), r.userBirthDate(), r.userDataPhone(), r.userVoicePhone(), r.userHandle(),
        r.userAddress1(), r.userAddress2(), r.userAddress3(), r.lastSessionMark(),
        r.fileAttachPath(), r.passwordTried(1), r.passwordTried(9), r.uploadedFile(1),
        r.uploadedFile(50)}) {
    EXPECT_EQ(text, "");
  }
  for (int set = 0; set < 4; ++set) EXPECT_EQ(r.userFlags(set), 0);
  EXPECT_EQ(r.userSex(), 0);
  EXPECT_EQ(r.userLanguage(), 0);
  EXPECT_EQ(r.userGroup(), 0);
  EXPECT_EQ(r.userRecordNo(), 0);
  // The security last set is cleared, while userSecurity is expected to keep its fill below.
  EXPECT_EQ(r.lastSetSecurity(), 0);
  EXPECT_EQ(r.userMsgsPosted(), 0);
  for (int32_t value :
       {r.userCalls(), r.userUploads(), r.userDownloads(), r.userUploadsK(), r.userDownloadsK()}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_FALSE(r.userExcluded());
  EXPECT_FALSE(r.subsMsgPending());
  EXPECT_FALSE(r.scanActionsWanted());
  EXPECT_FALSE(r.birthdayMsgPending());
  // The reset sets this flag to true, so zeroing the session bytes would not be enough.
  EXPECT_TRUE(r.flagsMatch());

  // What the reset does not name stays: the statistics, the dates, the message base.
  EXPECT_EQ(r.userSecurity(), 0x4141);
  EXPECT_EQ(r.counter(890), 0x4141);
  // The fill is also the length byte: 0x41 is 65, hence 65 letters. The date has the same length
  // byte but is read as ten characters, the limit of its field.
  EXPECT_EQ(r.msgBasePath(), std::string(65, 'A'));
  EXPECT_EQ(r.lastRunDate(), std::string(10, 'A'));
  EXPECT_EQ(r.regularLastPost(1), 0x41414141);
}

}  // namespace
}  // namespace kivo
