// The child-process layer with real programs: exit codes and failure classes, standard input,
// environment, current directory, and the two command interpreters.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "tests/externals/script_fixture.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScriptFixture;

class ChildProcessTest : public ScriptFixture {};

TEST_F(ChildProcessTest, ExitCodesStartFailuresAndSignals) {
  WriteScript(root() / "exit0", "exit 0");
  WriteScript(root() / "exit1", "exit 1");
  WriteScript(root() / "exit255", "exit 255");
  WriteScript(root() / "killed", "kill -9 $$");
  // A plain file where the program's path needs a directory.
  WriteFile(root() / "notdir", "", fs::perms(0644));

  struct Case {
    std::string program;
    ChildResult expected;
  } cases[] = {
      {(root() / "exit0").string(), {ChildOutcome::kExited, 0}},
      {(root() / "exit1").string(), {ChildOutcome::kExited, 1}},
      {(root() / "exit255").string(), {ChildOutcome::kExited, 255}},
      {(root() / "killed").string(), {ChildOutcome::kOtherFailure, 0}},
      {(root() / "missing").string(), {ChildOutcome::kNotFound, 0}},
      {(root() / "notdir" / "x").string(), {ChildOutcome::kNotFound, 0}},
      {"", {ChildOutcome::kNotFound, 0}},
      // A directory is no program: the system refuses it with "access denied".
      {root().string(), {ChildOutcome::kOtherFailure, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunChildProcess(c.program, {}), c.expected) << c.program;
  }
}

TEST_F(ChildProcessTest, ArgumentsReachTheProgramUnchanged) {
  WriteRecorder(root() / "rec", root() / "out");
  ASSERT_EQ(RunChildProcess((root() / "rec").string(), {"a b", "*", "$HOME", ""}),
            (ChildResult{ChildOutcome::kExited, 0}));
  EXPECT_EQ(Lines(root() / "out"), (std::vector<std::string>{"a b", "*", "$HOME", ""}));
}

TEST_F(ChildProcessTest, ScriptWithoutInterpreterLineRunsThroughTheShell) {
  WriteFile(root() / "plain", "echo \"plain:$1\" > '" + (root() / "out").string() + "'\nexit 4\n",
            fs::perms(0755));
  EXPECT_EQ(RunChildProcess((root() / "plain").string(), {"x"}),
            (ChildResult{ChildOutcome::kExited, 4}));
  EXPECT_EQ(Lines(root() / "out"), (std::vector<std::string>{"plain:x"}));
}

TEST_F(ChildProcessTest, StandardInputIsEmptyEvenWhenTheEngineHasAnOpenOne) {
  // The engine's own standard input is a pipe that holds text and stays open: a child that
  // inherited it would read the text and then wait for more. `timeout` only guards the test
  // run against that hang; its code 124 would show it.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(write(pipeEnds[1], "TYPED\n", 6), 6);
  const int savedStdin = dup(STDIN_FILENO);
  ASSERT_GE(savedStdin, 0);
  ASSERT_EQ(dup2(pipeEnds[0], STDIN_FILENO), STDIN_FILENO);

  WriteScript(root() / "reader", "exec timeout 60 cat > '" + (root() / "out").string() + "'");
  const ChildResult result = RunChildProcess((root() / "reader").string(), {});

  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_EQ(result, (ChildResult{ChildOutcome::kExited, 0}));
  EXPECT_TRUE(fs::exists(root() / "out"));
  EXPECT_EQ(fs::file_size(root() / "out"), 0u);
}

TEST_F(ChildProcessTest, ChildInheritsTheEnvironment) {
  ScopedEnv mark("KIVO_CHILD_MARK", "node 3");
  WriteScript(root() / "env", "echo \"$KIVO_CHILD_MARK\" > '" + (root() / "out").string() + "'");
  ASSERT_EQ(RunChildProcess((root() / "env").string(), {}),
            (ChildResult{ChildOutcome::kExited, 0}));
  EXPECT_EQ(Lines(root() / "out"), (std::vector<std::string>{"node 3"}));
}

TEST_F(ChildProcessTest, ChildChangingItsDirectoryLeavesTheEngineWhereItWas) {
  WriteScript(root() / "wander", "cd / && pwd > '" + (root() / "out").string() + "'");
  ASSERT_EQ(RunChildProcess((root() / "wander").string(), {}),
            (ChildResult{ChildOutcome::kExited, 0}));
  EXPECT_EQ(Lines(root() / "out"), (std::vector<std::string>{"/"}));
  EXPECT_EQ(fs::current_path(), work());
}

TEST_F(ChildProcessTest, InterruptEndsTheChildButNotTheEngine) {
  // The child sends SIGINT to the engine (this test) and then to itself, as a Ctrl-C at the
  // terminal reaches both: the engine must live on, the child must end.
  WriteScript(root() / "interrupt", "kill -INT $PPID; kill -INT $$; exit 0");
  EXPECT_EQ(RunChildProcess((root() / "interrupt").string(), {}),
            (ChildResult{ChildOutcome::kOtherFailure, 0}));
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(ChildProcessTest, InterpreterIsShellWithoutComspecAndComspecWithSlashC) {
  const CommandInterpreter shell = CurrentInterpreter();
  EXPECT_EQ(shell.program, "/bin/sh");
  EXPECT_EQ(shell.switchText, "-c");
  EXPECT_TRUE(shell.posixShell);
  // The shell takes a host path with blanks and quotes as one word.
  WriteRecorder(root() / "it's here" / "rec", root() / "out");
  const std::string path = (root() / "it's here" / "rec").string();
  ASSERT_EQ(RunThroughInterpreter(shell, InterpreterWord(shell, path) + " one  two"),
            (ChildResult{ChildOutcome::kExited, 0}));
  EXPECT_EQ(Lines(root() / "out"), (std::vector<std::string>{"one", "two"}));

  {
    // An empty COMSPEC counts as not set.
    ScopedEnv empty("COMSPEC", "");
    EXPECT_TRUE(CurrentInterpreter().posixShell);
  }

  // COMSPEC is a DOS path; the interpreter gets "/C" and the whole text as one argument.
  WriteRecorder(driveC() / "dos" / "command.com", root() / "comspec");
  ScopedEnv comspec("COMSPEC", "C:\\DOS\\COMMAND.COM");
  const CommandInterpreter dos = CurrentInterpreter();
  EXPECT_EQ(dos.program, (driveC() / "dos" / "command.com").string());
  EXPECT_FALSE(dos.posixShell);
  EXPECT_EQ(InterpreterWord(dos, "C:\\A B"), "C:\\A B");
  ASSERT_EQ(RunThroughInterpreter(dos, "DIR C:\\"), (ChildResult{ChildOutcome::kExited, 0}));
  EXPECT_EQ(Lines(root() / "comspec"), (std::vector<std::string>{"/C", "DIR C:\\"}));

  ScopedEnv missing("COMSPEC", "D:\\COMMAND.COM");  // drive D is not mapped
  EXPECT_EQ(RunThroughInterpreter(CurrentInterpreter(), "DIR"),
            (ChildResult{ChildOutcome::kNotFound, 0}));
}

}  // namespace
}  // namespace kivo
