// The command lines of the built programs: --help and --version (-h, -V) answer on standard
// output with exit code 0 and touch no file; any other option (and, for kivoupd, any argument)
// is refused with one line on standard error, the usage and exit code 64, touching no file;
// a plain node number still runs the engine on that node.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/kivo_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/previous_config_builder.h"
#include "tools/ra_log_builder.h"
#include "tools/users_builder.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Two directories in which a real run of each program changes files: engine/ is a whole
// installation with a caller in RemoteAccess's log (a run creates KIVO.DAT and KIVO.LOG and
// posts into the message base), updater/ holds a KIVO.CFG of the previous layout and a KIVO.DAT
// (a run converts the one and deletes the other).
class LiveInstallation {
 public:
  LiveInstallation() {
    fs::create_directories(engine());
    fs::create_directories(ra());
    fs::create_directories(updater());
    ConfigBuilder()
        .raPath(ra().string())
        .sysopMessage(ConfigKind::kUpload, 1, "H001")
        .templateDir(engine().string() + "/")
        .WriteTo(engine());
    WriteFileText(engine() / "SYSUP1.MSG", "An upload\r\n");
    ConfigRaBuilder()
        .msgBasePath(ra().string())
        .fileAttachPath(ra().string())
        .logFileName((ra() / "RA.LOG").string())
        .WriteTo(ra());
    UsersBuilder().Add("John Smith").WriteTo(ra() / "USERS.BBS");
    RaLogBuilder()
        .At(5, 12, 9, 58, 1)
        .Session("John Smith")
        .Upload("C:\\FILES\\NEW.ZIP")
        .Logoff()
        .WriteTo(ra() / "RA.LOG");
    PreviousConfigBuilder().WriteTo(updater());
    WriteFileText(updater() / "KIVO.DAT", std::string(2504, 'x'));
  }

  const fs::path& root() const { return root_.path(); }
  fs::path engine() const { return root() / "bbs"; }
  fs::path ra() const { return root() / "ra"; }
  fs::path updater() const { return root() / "upd"; }

  // The directory a program is run in.
  fs::path DirectoryOf(const std::string& program) const {
    return program == "kivoupd" ? updater() : engine();
  }

 private:
  TempDir root_;
};

std::vector<std::string> Programs() {
  std::vector<std::string> programs = {"kivo", "kivoupd"};
#ifdef KIVO_EDITOR_BUILT
  programs.push_back("kivocfg");
#endif
  return programs;
}

KivoResult RunProgramIn(const LiveInstallation& bbs, const std::string& program,
                        std::vector<std::string> args) {
  KivoRun run{bbs.DirectoryOf(program), {}, std::move(args)};
  run.program = program;
  run.fakeTime = "";  // nothing here depends on the date
  return RunKivo(run);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, HelpAndVersionAnswerAndTouchNoFile) {
  for (const std::string& program : Programs()) {
    std::vector<std::vector<std::string>> asks = {
        {"--help"}, {"-h"}, {"--version"}, {"-V"}, {"--help", "--bogus"}};
    // The engine's node number may stand before the option.
    if (program == "kivo") asks.push_back({"3", "--help"});
    for (const std::vector<std::string>& args : asks) {
      SCOPED_TRACE(program + " " + args.front());
      LiveInstallation bbs;
      const TreeSnapshot before = SnapshotTree(bbs.root());
      const KivoResult result = RunProgramIn(bbs, program, args);
      EXPECT_TRUE(ExitedWith(result, 0));
      EXPECT_EQ(result.err, "");
      const bool version = args.front() == "--version" || args.front() == "-V";
      if (version) {
        const std::regex line(
            program +
            R"( \(KIVO v1\.31\+\), (commit [0-9a-f]+( with local changes)?|unknown commit))");
        EXPECT_TRUE(std::regex_match(FirstLine(result.out), line)) << result.out;
        EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
      } else {
        EXPECT_EQ(FirstLine(result.out).substr(0, 7 + program.size()), "Usage: " + program);
      }
      EXPECT_EQ(SnapshotTree(bbs.root()), before);
    }
  }
}

TEST(CommandLine, UnknownOptionsAreRefusedWithTheUsageAndTouchNoFile) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string refusal;  // the first line on standard error
  };
  std::vector<Case> cases = {
      {"kivo", {"-x"}, "kivo: unknown option -x"},
      {"kivo", {"--helpme"}, "kivo: unknown option --helpme"},
      {"kivo", {"--bogus", "--help"}, "kivo: unknown option --bogus"},
      {"kivo", {"2", "-"}, "kivo: unknown option -"},
      {"kivoupd", {"-x"}, "kivoupd: unknown option -x"},
      {"kivoupd", {"KIVO.CFG"}, "kivoupd: takes no argument KIVO.CFG"},
  };
#ifdef KIVO_EDITOR_BUILT
  cases.push_back({"kivocfg", {"--bogus"}, "kivocfg: unknown option --bogus"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args.front());
    LiveInstallation bbs;
    const TreeSnapshot before = SnapshotTree(bbs.root());
    const KivoResult result = RunProgramIn(bbs, c.program, c.args);
    EXPECT_TRUE(ExitedWith(result, 64));
    EXPECT_EQ(FirstLine(result.err), c.refusal);
    EXPECT_NE(result.err.find("Usage: " + c.program), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(SnapshotTree(bbs.root()), before);
  }
}

// The installation is live: without options each program does its work, and a node number is
// still the engine's node.
TEST(CommandLine, WithoutOptionsTheProgramsRunAndANodeNumberStaysTheNode) {
  LiveInstallation bbs;
  const KivoResult engine = RunProgramIn(bbs, "kivo", {"3"});
  ASSERT_TRUE(ExitedWith(engine, 0));
  const std::string log = ReadFileText(bbs.engine() / "KIVO.LOG");
  EXPECT_NE(log.find(" KV03 KIVO v1.31 Log created"), std::string::npos) << log;
  EXPECT_NE(log.find(" KV03 Saving Sysop report message for "), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(bbs.engine() / "KIVO.DAT"));

  ASSERT_TRUE(ExitedWith(RunProgramIn(bbs, "kivoupd", {}), 0));
  EXPECT_EQ(fs::file_size(bbs.updater() / "KIVO.CFG"), 82889u);
  EXPECT_FALSE(fs::exists(bbs.updater() / "KIVO.DAT"));
}

}  // namespace
}  // namespace kivo::test
