// The daily pass with one "@all" monthly slot over a user base of N users (default 20,000):
// every user gets a user message in a JAM area and the sysop one report listing them all. The
// pass is one whole run of the engine on the slot's day, measured in messages per second next
// to the JAM writer alone saving the same number of messages of the same shape (open, save,
// close each, as the engine does), on tmpfs, where the writer's commits to disk cost next to
// nothing and what is compared is the work of the programs. The target: the pass at 0.6 of
// the writer's rate or better.
//
//   daily_bench [users] [rounds] [pass|writer]     (defaults 20000, 5)
//
// Naming one side runs that side alone, its rounds without the other's (for a profiler or
// strace); it prints the side's rate and no ratio.
//
// What the pass does beyond the writer is the engine's protocol around every message: the
// hand-over of the state record (KIVO.DAT, kept open, written in place after each saved message
// after a look at its name), KIVO.CFG's blocks 1 and 2 kept current for each posting call and
// log line (a look at its stamp each), the two log lines (each a lock, a look at the file at the
// log's name, an append and an unlock of the log kept open), the template (a look at its stamp
// while it is unchanged), the user's record copied, the name list and the pass's progress
// record (a write and a commit). Those are 17 system calls per message beside the writer's 25,
// and on tmpfs the system calls are most of the time either side takes. To name those costs the
// benchmark counts the file operations per message of the pass and of the writer. Each round
// runs the pass on the 24th of another month and the writer alone, in turns, each into fresh
// bases; the figures are the medians of the rounds.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"
#include "engine/run_context.h"
#include "engine/run_flow.h"
#include "msgbase/message_area.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/file_stamp.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/jam_base_builder.h"
#include "tools/jam_reader.h"
#include "tools/users_builder.h"

namespace {

namespace fs = std::filesystem;
using kivo::bench::Fail;

constexpr int kOrdinaryLines = 8;
constexpr const char* kOrdinaryLine =
    "A line of an ordinary message, about as long as the engine's lines are.";

struct OpCounts {
  uint64_t opens = 0, reads = 0, writes = 0, syncs = 0, locks = 0;

  static OpCounts Now() {
    return {kivo::FileOpCount(kivo::FileOp::kOpen), kivo::FileOpCount(kivo::FileOp::kRead),
            kivo::FileOpCount(kivo::FileOp::kWrite), kivo::FileOpCount(kivo::FileOp::kSync),
            kivo::FileOpCount(kivo::FileOp::kLock)};
  }
};

struct Measured {
  double seconds = 0;
  OpCounts ops;
};

// Runs `body` with the file operation counters started afresh.
Measured Measure(const std::function<void()>& body) {
  kivo::ResetFileOpCounts();
  Measured m;
  m.seconds = kivo::bench::SecondsOf(body);
  m.ops = OpCounts::Now();
  return m;
}

// The installation: drive C: is `dir`, the engine works in C:\KIVO, RemoteAccess in C:\RA, the
// JAM areas in C:\JAM.
void MakeInstallation(const fs::path& dir, int users) {
  fs::create_directories(dir / "KIVO" / "TPL");
  fs::create_directories(dir / "RA" / "MSGBASE");
  fs::create_directories(dir / "JAM");
  kivo::ConfigRaBuilder()
      .msgBasePath("C:\\RA\\MSGBASE\\")
      .logFileName("C:\\RA\\RA.LOG")
      .WriteTo(dir / "RA");
  kivo::test::WriteFileText(dir / "RA" / "RA.LOG", "");
  kivo::WriteUsersFile(dir / "RA" / "MSGBASE" / "USERS.BBS", users, [](int64_t i) {
    kivo::UserSpec user;
    user.name = "User Number " + std::to_string(i);
    return user;
  });
  kivo::WriteEmptyJamBase(dir / "JAM" / "USERS");
  kivo::WriteEmptyJamBase(dir / "JAM" / "REPORTS");

  std::string body = "Hello %USERNAME%\r\n";
  for (int i = 0; i < kOrdinaryLines; ++i) body += std::string(kOrdinaryLine) + "\r\n";
  kivo::test::WriteFileText(dir / "KIVO" / "TPL" / "USER.MSG", body);
  kivo::test::WriteFileText(dir / "KIVO" / "TPL" / "REPORT.MSG", "Posted to:\r\n%WHOTO%\r\n");

  kivo::ConfigBuilder()
      .sysopName("Sysop Name")
      .systemName("Bench BBS")
      .raPath("C:\\RA")
      .templateDir("C:\\KIVO\\TPL\\")
      .sysopMessage(kivo::ConfigKind::kMonthly, 1, "JC:\\JAM\\REPORTS", "REPORT.MSG")
      .userMessage(kivo::ConfigKind::kMonthly, 1, "JC:\\JAM\\USERS", "USER.MSG")
      .slot(kivo::ConfigKind::kMonthly, 1,
            [](kivo::MessageConfig& m) {
              m.setPostDay(24);
              m.setPostTo("@all");
            })
      .WriteTo(dir / "KIVO");
}

// One whole run of the engine at `moment`, its screen kept off the terminal.
void RunEngineAt(const kivo::LocalDateTime& moment) {
  kivo::FakeClock clock(moment);
  kivo::ScopedClock scoped(clock);
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  auto ctx = std::make_unique<kivo::RunContext>();
  const std::vector<std::string> args;
  try {
    kivo::RunEngine(*ctx, args);
  } catch (...) {
    dup2(saved, 1);
    close(saved);
    throw;
  }
  dup2(saved, 1);
  close(saved);
}

// The JAM writer alone: `count` messages of the shape the pass posts, each an open, a save and
// a close of the area.
void WriterAlone(const std::string& areaId, int count) {
  for (int n = 0; n < count; ++n) {
    std::unique_ptr<kivo::MessageArea> area = kivo::OpenArea(areaId);
    if (!area) throw std::runtime_error("the JAM base does not open");
    kivo::Message message;
    message.text.AddLine("Hello User Number " + std::to_string(n));
    for (int i = 0; i < kOrdinaryLines; ++i) message.text.AddLine(kOrdinaryLine);
    message.text.AddLine("");
    message.text.AddText("\r--- KIVO v1.31+");
    message.kind = kivo::MailKind::kLocal;
    message.subject = "Monthly Message";
    message.from = "Sysop Name";
    message.to = "User Number " + std::to_string(n);
    message.isPrivate = true;
    message.date = "12-24-96";
    message.time = "09:00:00";
    const bool saved = area->SaveMessage(message).ok();
    if (!kivo::CloseArea(std::move(area)) || !saved) throw std::runtime_error("a save failed");
  }
}

void PrintOps(const char* what, const OpCounts& ops, int messages) {
  const double n = static_cast<double>(messages);
  auto perMessage = [n](uint64_t count) { return static_cast<double>(count) / n; };
  std::printf("    %-22s opens %6.1f  reads %6.1f  writes %6.1f  locks %5.1f  syncs %5.1f\n", what,
              perMessage(ops.opens), perMessage(ops.reads), perMessage(ops.writes),
              perMessage(ops.locks), perMessage(ops.syncs));
}

// The pass and the writer alone in turns, round after round, in `dir`.
// `only` names the one side to run, or is empty for both.
void RunIn(const fs::path& dir, int users, int rounds, const std::string& only) {
  MakeInstallation(dir, users);
  kivo::test::ScopedEnv drives("KIVO_DRIVES", "C=" + dir.string());
  kivo::test::ScopedCwd cwd(dir / "KIVO");
  // The first run of the new system creates KIVO.DAT; the passes come on later days.
  RunEngineAt({.year = 1996, .month = 12, .day = 23, .hour = 9, .dayOfWeek = 1});
  // As on a real system, the configuration was saved well before the day's pass: the engine
  // trusts its stamp only once the file has settled (engine/state_file.h), and until then
  // reads it again at every look.
  for (int i = 0; i < 100; ++i) {
    const std::optional<kivo::FileStamp> stamp = kivo::StampOf("KIVO.CFG");
    if (stamp && kivo::IsSettled(*stamp)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  const int messages = users + 1;
  int month = 0;  // rounds since December 1996
  Measured pass, writer;
  const auto passRound = [&] {
    ++month;
    kivo::WriteEmptyJamBase(dir / "JAM" / "USERS");
    kivo::WriteEmptyJamBase(dir / "JAM" / "REPORTS");
    const kivo::LocalDateTime day{
        .year = 1996 + month / 12, .month = month % 12 + 1, .day = 24, .hour = 9};
    pass = Measure([&] { RunEngineAt(day); });
    const kivo::readers::JamBase posted = kivo::readers::ReadJamBase(dir / "JAM" / "USERS");
    const kivo::readers::JamBase reports = kivo::readers::ReadJamBase(dir / "JAM" / "REPORTS");
    if (posted.messages.size() != static_cast<size_t>(users) || reports.messages.size() != 1 ||
        !posted.consistent()) {
      Fail("the pass posted " + std::to_string(posted.messages.size()) + " user messages and " +
           std::to_string(reports.messages.size()) + " reports\n" + posted.ProblemsText());
    }
    return messages / pass.seconds;
  };
  const auto writerRound = [&] {
    kivo::WriteEmptyJamBase(dir / "JAM" / "WRITER");
    writer = Measure([&] { WriterAlone("JC:\\JAM\\WRITER", users); });
    return users / writer.seconds;
  };
  if (!only.empty()) {
    const bool passOnly = only == "pass";
    const std::vector<std::vector<double>> rates =
        kivo::bench::InTurns(rounds, {passOnly ? std::function<double()>(passRound) : writerRound});
    std::printf("  %-22s %10.1f messages/s\n", passOnly ? "daily pass" : "JAM writer alone",
                kivo::bench::Median(rates[0]));
    PrintOps(only.c_str(), passOnly ? pass.ops : writer.ops, passOnly ? messages : users);
    return;
  }
  const std::vector<std::vector<double>> rates =
      kivo::bench::InTurns(rounds, {passRound, writerRound});

  std::printf("daily pass, one \"@all\" monthly slot over %d users, JAM, %d rounds, on tmpfs\n",
              users, rounds);
  std::printf("  daily pass             %10.1f messages/s\n", kivo::bench::Median(rates[0]));
  std::printf("  JAM writer alone       %10.1f messages/s\n", kivo::bench::Median(rates[1]));
  kivo::bench::PrintRatio("ratio pass / writer", kivo::bench::MedianRatio(rates[0], rates[1]), 0.6,
                          true);
  std::printf("  file operations per message (the last round):\n");
  PrintOps("daily pass", pass.ops, messages);
  PrintOps("JAM writer alone", writer.ops, users);
}

}  // namespace

int main(int argc, char** argv) {
  const int users = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string only = argc > 3 ? argv[3] : "";
  if (users <= 0 || users > 31999 || rounds <= 0 ||
      (only != "" && only != "pass" && only != "writer")) {
    std::fprintf(stderr, "usage: daily_bench [users, 1 to 31999] [rounds] [pass|writer]\n");
    return 2;
  }
  const std::optional<fs::path> memory = kivo::bench::MemoryDirectory();
  if (!memory) Fail("no tmpfs at /dev/shm to measure on");
  try {
    kivo::test::ScopedEnv tmpdir("TMPDIR", memory->string());
    kivo::test::TempDir inMemory;
    RunIn(inMemory.path(), users, rounds, only);
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  return 0;
}
