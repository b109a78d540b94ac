// `cmake --install` of this build into a temporary DESTDIR: the files of the layout, stripped
// programs, and the installed programs at work: the engine posts on a sample BBS with the
// installed templates, the lister reads back what it posted, the updater and the editor run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/kivo_run.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// A program of the system, found on PATH (the runner takes a full path).
std::string Tool(const std::string& name) {
  // An empty path means that nothing was found; the bare name is passed on then, so the failing
  // command still shows which tool was wanted.
  const fs::path found = FindOnPath(name);
  return found.empty() ? name : found.string();
}

const fs::path kSource = KIVO_SOURCE_DIR;
constexpr bool kHasEditor = KIVO_INSTALL_HAS_EDITOR != 0;

// The layout test and the symbol test both loop over this list, so a program added here is checked
// for its binary, its manual page and its stripping.
std::vector<std::string> Programs() {
  std::vector<std::string> programs = {"kivo", "kivoupd", "kivomsg"};
  if (kHasEditor) programs.push_back("kivocfg");
  return programs;
}

// Every regular file below `dir`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& dir) {
  std::set<std::string> files;
  // The iterator would throw on a missing directory; an empty set lets the callers go on and fail
  // in their own comparisons.
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Relative paths make the source tree and the installed tree comparable: both give the same
    // name for one template, whatever directory they lie in.
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dir).string());
  }
  return files;
}

// Searches the raw bytes, so it works on a compiled program whose option names are stored as plain
// string literals. A file that cannot be opened reads as empty and gives false.
bool FileMentions(const fs::path& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return bytes.find(text) != std::string::npos;
}

// One installation for all tests of the suite.
class Installed : public ::testing::Test {
 protected:
  // gtest calls this once, before the first test of the suite. The result is only stored here;
  // SetUp asserts it before each test, so a failed installation fails them all with its output.
  static void SetUpTestSuite() {
    destdir_ = new TempDir;
    // Going through env sets DESTDIR for the install command alone and leaves the environment of
    // the test process as it was.
    install_ = new ProgramResult(RunProgram({Tool("env"), "DESTDIR=" + destdir_->path().string(),
                                             KIVO_CMAKE_COMMAND, "--install", KIVO_BUILD_DIR},
                                            destdir_->path(), std::chrono::seconds(300)));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete destdir_;
  }
  void SetUp() override { ASSERT_EQ(install_->exitCode, 0) << install_->output; }

  static fs::path Root() {
    // relative_path() drops the leading slash, because appending an absolute path would replace
    // the left side: "/tmp/x" / "/usr/local" is "/usr/local", while "/tmp/x" / "usr/local" stays
    // inside the temporary directory.
    return destdir_->path() / fs::path(KIVO_INSTALL_PREFIX).relative_path();
  }
  static std::string Bin(const std::string& program) { return (Root() / "bin" / program).string(); }

  // Static because gtest makes a new fixture object for each test, while the installation has to
  // outlive them all. Both pointers are owned from SetUpTestSuite to TearDownTestSuite.
  static TempDir* destdir_;
  static ProgramResult* install_;
};

TempDir* Installed::destdir_ = nullptr;
ProgramResult* Installed::install_ = nullptr;

// Derives the expected set from the source tree, so a new template or example needs no edit here.
// Comparing whole sets catches a file too many as well as a missing one.
TEST_F(Installed, TheLayoutHoldsExactlyTheProgramsPagesDocumentsAndTemplates) {
  std::set<std::string> expected = {"share/doc/kivo/README.md"};
  for (const std::string& program : Programs()) {
    expected.insert("bin/" + program);
    expected.insert("share/man/man1/" + program + ".1.gz");
  }
  if (fs::exists(kSource / "docs" / "KIVO.DOC")) expected.insert("share/doc/kivo/KIVO.DOC");
  for (const std::string& t : FilesBelow(kSource / "templates")) {
    expected.insert("share/kivo/templates/" + t);
  }
  for (const std::string& e : FilesBelow(kSource / "examples")) {
    expected.insert("share/doc/kivo/examples/" + e);
  }
  EXPECT_EQ(FilesBelow(destdir_->path() / fs::path(KIVO_INSTALL_PREFIX).relative_path()), expected);
  // Guards against source directories that are empty or not found, which would shrink both sets
  // alike. README, four programs with their pages and KIVO.DOC make 1 + 8 + 1 = 10, so at least
  // ten templates and examples must come on top.
  EXPECT_GE(expected.size(), 20u) << "templates and examples are there to install";

  // Documents and templates as they are in the tree.
  EXPECT_EQ(ReadFileBytes(Root() / "share/doc/kivo/README.md"),
            ReadFileBytes(kSource / "README.md"));
  for (const std::string& t : FilesBelow(kSource / "templates")) {
    EXPECT_EQ(ReadFileBytes(Root() / "share/kivo/templates" / t),
              ReadFileBytes(kSource / "templates" / t))
        << t;
  }
  // The checks above compare names and contents only; a lost executable bit would pass them.
  const auto nodeScript = fs::status(Root() / "share/doc/kivo/examples/kivo-node").permissions();
  EXPECT_NE(nodeScript & fs::perms::owner_exec, fs::perms::none)
      << "the node script stays executable";
}

TEST_F(Installed, ProgramsCarryNoSymbolsOrDebugInformation) {
  for (const std::string& program : Programs()) {
    const ProgramResult sections =
        RunProgram({Tool("readelf"), "-S", "--wide", Bin(program)}, Root());
    ASSERT_EQ(sections.exitCode, 0) << sections.output;
    // Proves that the listing really names sections; without it, empty output would satisfy the
    // two absence checks below.
    EXPECT_NE(sections.output.find(".text"), std::string::npos) << program;
    EXPECT_EQ(sections.output.find(".debug_"), std::string::npos) << program;
    // The dynamic symbol table is named .dynsym and survives stripping, so it does not trip this
    // search.
    EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << program;
  }
}

TEST_F(Installed, EnginePostsWithTheInstalledTemplatesAndTheListerReadsItBack) {
  TempDir work;
  const fs::path bbs = work / "bbs";
  // The demo program comes from the build directory, but it is handed the installed engine, lister
  // and templates, so those are what the test exercises.
  const ProgramResult demo =
      RunProgram({(fs::path(KIVO_BUILD_DIR) / "bin" / "kivo-demo").string(), "--kivo", Bin("kivo"),
                  "--kivomsg", Bin("kivomsg"), "--templates",
                  (Root() / "share/kivo/templates").string(), "--dir", bbs.string()},
                 work.path());
  ASSERT_EQ(demo.exitCode, 0) << demo.output;
  EXPECT_NE(demo.output.find("Subject:    Welcome to Harbour Lights BBS"), std::string::npos)
      << demo.output;

  // What the installed engine wrote, listed by the installed lister, as the readers read it.
  const readers::HudsonBase hudson = readers::ReadHudsonBase(bbs / "RA" / "MSGBASE");
  ASSERT_TRUE(hudson.consistent()) << hudson.ProblemsText();
  // With no messages the subject loop below would check nothing and still pass.
  ASSERT_FALSE(hudson.messages.empty());
  const ProgramResult list =
      RunProgram({Bin("kivomsg"), (bbs / "RA" / "MSGBASE").string()}, work.path());
  EXPECT_EQ(list.exitCode, 0) << list.output;
  // The colon and blank before the number pin the whole count: ": 3 messages" is not found in ":
  // 13 messages".
  EXPECT_NE(list.output.find("the Hudson base in " + (bbs / "RA" / "MSGBASE").string() + ": " +
                             std::to_string(hudson.messages.size()) + " messages\n"),
            std::string::npos)
      << list.output;
  for (const readers::HudsonMessage& m : hudson.messages) {
    EXPECT_NE(list.output.find(m.subject), std::string::npos) << m.subject;
  }
  const readers::JamBase jam = readers::ReadJamBase(bbs / "RA" / "JAM" / "WELCOME");
  // Exactly one message makes messages[0] valid and makes it the one that the lister is asked for
  // as "1".
  ASSERT_EQ(jam.messages.size(), 1u);
  // The J is joined directly to the base's path, in one argument; the Hudson base above is passed
  // as a bare path.
  const ProgramResult shown = RunProgram(
      {Bin("kivomsg"), "J" + (bbs / "RA" / "JAM" / "WELCOME").string(), "1"}, work.path());
  EXPECT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_NE(shown.output.find("Subject:    " + jam.messages[0].subject() + "\n"), std::string::npos)
      << shown.output;
}

TEST_F(Installed, EngineTellsItsVersion) {
  // The engine's command-line options come with its own change; until its program holds the
  // option, running it with one would start a real run, so the check waits for it.
  if (!FileMentions(Bin("kivo"), "--version"))
    GTEST_SKIP() << "the installed kivo has no --version yet";
  TempDir work;
  const ProgramResult version = RunProgram({Bin("kivo"), "--version"}, work.path());
  EXPECT_EQ(version.exitCode, 0) << version.output;
  EXPECT_NE(version.output.find("KIVO v1.31+"), std::string::npos) << version.output;
  // The program ran in this fresh directory, so a file it created there would show up.
  EXPECT_TRUE(fs::is_empty(work.path())) << "--version touches no file";
}

TEST_F(Installed, UpdaterRuns) {
  TempDir work;
  // Started without arguments in an empty directory, the updater finds no KIVO.CFG. It must report
  // that, still exit with 0 and leave the directory empty.
  const ProgramResult updater = RunProgram({Bin("kivoupd")}, work.path());
  EXPECT_EQ(updater.exitCode, 0) << updater.output;
  EXPECT_NE(updater.output.find("KIVO.CFG Not Found"), std::string::npos) << updater.output;
  EXPECT_TRUE(fs::is_empty(work.path()));
}

TEST_F(Installed, EditorWritesTheReportOfTheConfiguration) {
  if (!kHasEditor) GTEST_SKIP() << "kivocfg is not part of this tree yet";
  if (!FileMentions(Bin("kivocfg"), "--report"))
    GTEST_SKIP() << "the installed kivocfg has no --report yet";
  TempDir work;
  // Creates the sample BBS whose configuration the report is made from; no --templates is given
  // here, unlike in the posting test.
  const ProgramResult demo =
      RunProgram({(fs::path(KIVO_BUILD_DIR) / "bin" / "kivo-demo").string(), "--kivo", Bin("kivo"),
                  "--kivomsg", Bin("kivomsg"), "--dir", (work / "bbs").string()},
                 work.path());
  ASSERT_EQ(demo.exitCode, 0) << demo.output;
  // The arguments name only the report file, so the editor is started in the sample's KIVO
  // directory to work on that configuration.
  const ProgramResult report = RunProgram(
      {Bin("kivocfg"), "--report", (work / "report.txt").string()}, work / "bbs" / "KIVO");
  EXPECT_EQ(report.exitCode, 0) << report.output;
  ASSERT_TRUE(fs::exists(work / "report.txt")) << report.output;
  // The board's name ties the report to the demo's configuration, which the existence of the file
  // alone would not.
  EXPECT_NE(ReadFileText(work / "report.txt").find("Harbour Lights BBS"), std::string::npos);
}

}  // namespace
}  // namespace kivo::test
