// One run of the engine after a caller, on a large installation, against its floor measured
// in the same run:
//
//   the built `kivo`, run as the BBS's batch file runs it, handles the last caller of a
//   RemoteAccess log of 256 MB: the last of 65,000 users in USERS.BBS, who uploaded a file and
//   lost the carrier, so that it posts four messages (the upload and carrier-drop reports and
//   user messages) into a Hudson base;
//
//   the floor reads what such a run cannot avoid reading, once each: USERS.BBS whole with `cat`
//   and the last 64 KB of the log with `tail -c`.
//
// The ratio of the two wall times should stay at or below 1.3.
//
//   per_caller_bench [log-MB] [users] [rounds]     (defaults 256, 65000, 11)
//
// The engine is KIVO_BIN_DIR/kivo, or bin/kivo of the build directory this program lies in.
// The sides run in turns, after one warm-up round that is not counted, so that both read from
// the page cache; each figure is the median of the rounds. Before every run of the engine the
// installation is put back as it was before the session (untimed): KIVO.DAT as a new system
// has it, an empty Hudson base, no node mark and no log; so every run handles the session
// afresh and posts the same four messages into an existing base. Each run is checked for them.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "common/state_record.h"
#include "msgbase/message_area.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/engine_environment.h"
#include "tools/hudson_reader.h"
#include "tools/ra_log_builder.h"
#include "tools/users_builder.h"

namespace {

namespace fs = std::filesystem;
using kivo::bench::Fail;

// The session every run handles.
kivo::RaLogBuilder LastSession(const std::string& caller) {
  kivo::RaLogBuilder log(0);
  log.At(20, 12, 22, 0, 0).Session(caller).Info("Read 5 messages in area 1");
  log.Upload("C:\\RA\\FILES\\UPLOAD\\BIGFILE.ZIP").LostCarrier();
  return log;
}

// Writes a log of at least `bytes` bytes of earlier sessions, then the last session.
void WriteLog(const fs::path& file, uint64_t bytes, const std::string& caller) {
  kivo::RaLogBuilder earlier(0);
  for (int i = 0; i < 20; ++i) {
    earlier.Session("Caller " + std::to_string(i)).Info("Read 12 messages in area 2");
    earlier.Upload("C:\\UP\\OLD.ZIP").MessagePosted(i, 2).Logoff();
  }
  const std::string block = earlier.Text();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (uint64_t written = 0; written < bytes; written += block.size()) out << block;
  out << LastSession(caller).Text();
  if (!out) Fail("cannot write " + file.string());
}

const char* const kHudsonFiles[] = {"MSGINFO.BBS", "MSGHDR.BBS", "MSGTXT.BBS", "MSGIDX.BBS",
                                    "MSGTOIDX.BBS"};

// What every run starts from, kept in `stash`: KIVO.DAT as a new installation has it (its last
// session another) and an empty Hudson base, made once.
void MakeStash(const fs::path& stash, const fs::path& msgBase) {
  fs::create_directories(stash);
  kivo::test::ScopedCwd cwd(stash);
  (void)kivo::CreateStateFile("C:\\RA\\FILES\\", "C:\\RA\\MSGBASE\\");
  // The writer makes a missing base at its first open.
  if (!kivo::CloseArea(kivo::OpenArea("H001" + msgBase.string() + "/"))) {
    Fail("cannot make the empty Hudson base");
  }
  for (const char* name : kHudsonFiles) fs::copy_file(msgBase / name, stash / name);
}

// Puts the installation back as it was before the session (untimed): KIVO.DAT and the base from
// the stash, no node mark, no log, no export lists; so every run handles the session afresh and
// posts the same four messages into an existing base.
void ResetRunFiles(const fs::path& stash, const fs::path& work, const fs::path& msgBase) {
  const auto copy = fs::copy_options::overwrite_existing;
  fs::copy_file(stash / "KIVO.DAT", work / "KIVO.DAT", copy);
  fs::remove(work / "KIVONODE.001");
  fs::remove(work / "KIVO.LOG");
  for (const char* name : kHudsonFiles) fs::copy_file(stash / name, msgBase / name, copy);
  fs::remove(msgBase / "ECHOMAIL.BBS");
  fs::remove(msgBase / "NETMAIL.BBS");
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t logMegabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
  const int64_t userCount = argc > 2 ? std::max(1LL, std::strtoll(argv[2], nullptr, 10)) : 65000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
  const fs::path kivo = kivo::bench::EngineProgram();
  if (access(kivo.c_str(), X_OK) != 0) Fail("the engine " + kivo.string() + " is not built");

  kivo::test::TempDir root;
  const fs::path work = root / "KIVO";
  const fs::path msgBase = root / "RA" / "MSGBASE";
  fs::create_directories(work / "TPL");
  fs::create_directories(msgBase);
  fs::create_directories(root / "RA" / "FILES");
  fs::current_path(work);

  kivo::ConfigBuilder config;
  config.systemName("Bench BBS").sysopName("Sam Sysop").raPath("C:\\RA");
  config.templateDir("C:\\KIVO\\TPL\\");
  for (kivo::ConfigKind kind : {kivo::ConfigKind::kUpload, kivo::ConfigKind::kCarrierDrop}) {
    config.sysopMessage(kind, 1, "H001", "REPORT.MSG").userMessage(kind, 1, "H002", "USER.MSG");
  }
  config.WriteTo(work);
  std::ofstream(work / "TPL" / "REPORT.MSG", std::ios::binary)
      << "%USERNAME% (%CALLS% calls) on line %LINE#%, %DATE% at %TIME%:\r\n\r\n%UPLOAD%\r\n";
  std::ofstream(work / "TPL" / "USER.MSG", std::ios::binary)
      << "Hello %USERFIRST%,\r\n\r\nthanks for calling %BBSNAME%.\r\n";
  kivo::ConfigRaBuilder()
      .msgBasePath("C:\\RA\\MSGBASE\\")
      .fileAttachPath("C:\\RA\\FILES\\")
      .logFileName("C:\\RA\\RA.LOG")
      .WriteTo(root / "RA");

  const std::string caller = "User " + std::to_string(userCount - 1);
  const fs::path users = msgBase / "USERS.BBS";
  kivo::WriteUsersFile(users, userCount, [](int64_t i) {
    kivo::UserSpec user;
    user.name = "User " + std::to_string(i);
    user.calls = static_cast<int32_t>(i % 1000 + 1);
    return user;
  });
  const fs::path log = root / "RA" / "RA.LOG";
  WriteLog(log, logMegabytes * 1024 * 1024, caller);

  const fs::path stash = root / "STASH";
  MakeStash(stash, msgBase);

  kivo::bench::Environment env(kivo::NodeOneEnvironment(root.path()));
  const auto engineRun = [&] { kivo::bench::Spawn({kivo.string()}, env.get()); };
  const auto floor = [&] {
    kivo::bench::Spawn({"cat", users.string()});
    kivo::bench::Spawn({"tail", "-c", "65536", log.string()});
  };
  const auto checkRun = [&] {
    const kivo::readers::HudsonBase base = kivo::readers::ReadHudsonBase(msgBase);
    if (base.messages.size() != 4 || !base.consistent()) {
      Fail("the run posted " + std::to_string(base.messages.size()) +
           " messages, not the four expected\n" + base.ProblemsText());
    }
  };

  const std::vector<std::vector<double>> times =
      kivo::bench::InTurns(rounds, {[&] {
                                      ResetRunFiles(stash, work, msgBase);
                                      const double seconds = kivo::bench::SecondsOf(engineRun);
                                      checkRun();
                                      return seconds;
                                    },
                                    [&] { return kivo::bench::SecondsOf(floor); }});
  const double engine = kivo::bench::Median(times[0]), read = kivo::bench::Median(times[1]);
  std::printf("per-caller run, the last of %lld users, %llu MB log, 4 posts, %d rounds\n",
              static_cast<long long>(userCount), static_cast<unsigned long long>(logMegabytes),
              rounds);
  std::printf("  kivo                                          %9.3f ms\n", engine * 1e3);
  std::printf("  floor: cat USERS.BBS (%.1f MB) + tail -c 64K   %9.3f ms\n",
              static_cast<double>(fs::file_size(users)) / (1024 * 1024), read * 1e3);
  kivo::bench::PrintRatio("ratio kivo / floor", kivo::bench::MedianRatio(times[0], times[1]), 1.3,
                          false);

  fs::current_path(root.path());
  return 0;
}
