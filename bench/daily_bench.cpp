// The daily pass with one "@all" monthly slot over a user base of N users (default 20,000):
// every user gets a user message in a JAM area and the sysop one report listing them all. The
// pass is one whole run of the engine on the slot's day, measured in messages per second next
// to the JAM writer alone saving the same number of messages of the same shape (open, save,
// close each, as the engine does), in the same run and on the same file system.
//
//   daily_bench [users]
//
// What the pass does beyond the writer is the engine's protocol around every message: the
// hand-over of the state record through KIVO.DAT, KIVO.CFG's blocks 1 and 2 read afresh by
// each posting call and before each log line, the log lines themselves (one open, append,
// close each), the template opened and read, the user's record copied. To name those costs the
// benchmark counts the file operations per message of the pass and of the writer, and times
// each piece of the protocol alone. It runs once on the temporary directory's file system and
// once on tmpfs, where the writer's commits to disk cost next to nothing.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "engine/engine_log.h"
#include "engine/run_context.h"
#include "engine/run_flow.h"
#include "msgbase/message_area.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/jam_base_builder.h"
#include "tools/jam_reader.h"
#include "tools/users_builder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kOrdinaryLines = 8;
constexpr const char* kOrdinaryLine =
    "A line of an ordinary message, about as long as the engine's lines are.";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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
  const auto start = Clock::now();
  body();
  Measured m;
  m.seconds = Seconds(Clock::now() - start);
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

// The mean time of `body` over `times` runs, in microseconds.
double MicrosEach(int times, const std::function<void()>& body) {
  const auto start = Clock::now();
  for (int i = 0; i < times; ++i) body();
  return Seconds(Clock::now() - start) * 1e6 / times;
}

void PrintOps(const char* what, const OpCounts& ops, int messages) {
  const double n = static_cast<double>(messages);
  auto perMessage = [n](uint64_t count) { return static_cast<double>(count) / n; };
  std::printf("    %-22s opens %6.1f  reads %6.1f  writes %6.1f  locks %5.1f  syncs %5.1f\n", what,
              perMessage(ops.opens), perMessage(ops.reads), perMessage(ops.writes),
              perMessage(ops.locks), perMessage(ops.syncs));
}

bool RunIn(const fs::path& dir, const char* where, int users) {
  MakeInstallation(dir, users);
  kivo::test::ScopedEnv drives("KIVO_DRIVES", "C=" + dir.string());
  kivo::test::ScopedCwd cwd(dir / "KIVO");

  // The first run of the new system creates KIVO.DAT; the pass comes with the next day.
  RunEngineAt({.year = 1996, .month = 12, .day = 23, .hour = 9, .dayOfWeek = 1});
  const Measured pass = Measure(
      [] { RunEngineAt({.year = 1996, .month = 12, .day = 24, .hour = 9, .dayOfWeek = 2}); });
  const kivo::readers::JamBase posted = kivo::readers::ReadJamBase(dir / "JAM" / "USERS");
  const kivo::readers::JamBase reports = kivo::readers::ReadJamBase(dir / "JAM" / "REPORTS");
  if (posted.messages.size() != static_cast<size_t>(users) || reports.messages.size() != 1 ||
      !posted.consistent()) {
    std::fprintf(stderr, "daily_bench: the pass posted %zu user messages and %zu reports\n%s",
                 posted.messages.size(), reports.messages.size(), posted.ProblemsText().c_str());
    return false;
  }
  const int messages = users + 1;

  kivo::WriteEmptyJamBase(dir / "JAM" / "WRITER");
  const Measured writer = Measure([&] { WriterAlone("JC:\\JAM\\WRITER", users); });

  // The pieces of the engine's protocol, each alone.
  constexpr int kTimes = 2000;
  kivo::KivoConfig config;
  const double configRead = MicrosEach(kTimes, [&] { (void)config.LoadMainAndMidnight(); });
  kivo::OwnedRecord<kivo::StateRecord> state;
  const double stateRead = MicrosEach(kTimes, [&] { (void)kivo::ReadStateRecord(state.view()); });
  const double stateWrite = MicrosEach(kTimes, [&] { kivo::WriteStateRecord(state.view()); });
  const double logLine =
      MicrosEach(kTimes, [] { kivo::LogLine(kivo::LogType::kWarning, "Bench line", "1"); });

  const double passRate = messages / pass.seconds;
  const double writerRate = users / writer.seconds;
  std::printf("daily pass, one \"@all\" monthly slot over %d users, JAM, on %s\n", users, where);
  std::printf("  daily pass             %10.1f messages/s (%d messages in %.2f s)\n", passRate,
              messages, pass.seconds);
  std::printf("  JAM writer alone       %10.1f messages/s (%d messages in %.2f s)\n", writerRate,
              users, writer.seconds);
  std::printf("  ratio pass/writer      %10.3f\n", passRate / writerRate);
  std::printf("  file operations per message:\n");
  PrintOps("daily pass", pass.ops, messages);
  PrintOps("JAM writer alone", writer.ops, users);
  std::printf("  the protocol's pieces, each alone:\n");
  std::printf("    KIVO.CFG blocks 1+2 read   %8.1f us\n", configRead);
  std::printf("    KIVO.DAT read              %8.1f us\n", stateRead);
  std::printf("    KIVO.DAT write             %8.1f us\n", stateWrite);
  std::printf("    KIVO.LOG line (with its KIVO.CFG read) %8.1f us\n", logLine);
  std::printf("  per message: pass %.1f us, writer %.1f us, difference %.1f us\n",
              pass.seconds * 1e6 / messages, writer.seconds * 1e6 / users,
              pass.seconds * 1e6 / messages - writer.seconds * 1e6 / users);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int users = argc > 1 ? std::atoi(argv[1]) : 20000;
  if (users <= 0 || users > 31999) {
    std::fprintf(stderr, "usage: daily_bench [users, 1 to 31999]\n");
    return 2;
  }
  try {
    {
      kivo::test::TempDir disk;
      if (!RunIn(disk.path(), "the temporary directory's file system", users)) return 1;
    }
    const char* shm = "/dev/shm";
    if (fs::is_directory(shm)) {
      kivo::test::ScopedEnv tmpdir("TMPDIR", shm);
      kivo::test::TempDir memory;
      if (!RunIn(memory.path(), "tmpfs (commits nearly free)", users)) return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "daily_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
