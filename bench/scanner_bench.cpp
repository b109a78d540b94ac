// The log scanner and the user lookup on large files, each against a baseline measured in the
// same run:
//
//   1. the per-caller pass over a RemoteAccess log of 256 MB against the same pass over a log
//      of 64 KB that ends with the same session: the work must not grow with the log (the
//      ratio should stay at or below 1.2);
//   2. looking up the last of 65,000 users in USERS.BBS against reading the file once with
//      `cat` (the ratio should stay at or below 2).
//
//   scanner_bench [big-log-MB] [users] [repetitions]     (defaults 256, 65000, 21)
//
// Each figure is the median of the repetitions, taken after one warm-up run, so that both
// sides read from the page cache; the two sides of a ratio run in turns, so that a change of
// the machine's load meets both alike.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "common/reverse_line_reader.h"
#include "engine/run_context.h"
#include "engine/session_pass.h"
#include "engine/startup.h"
#include "engine/users_bbs.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/ra_log_builder.h"
#include "tools/users_builder.h"

namespace {

namespace fs = std::filesystem;

struct Medians {
  double first;
  double second;
};

// The median times of `repetitions` runs of each body, run in turns after one warm-up run of
// each that is not counted.
Medians MedianSeconds(int repetitions, const std::function<void()>& first,
                      const std::function<void()>& second) {
  const std::vector<std::vector<double>> times =
      kivo::bench::InTurns(repetitions, {[&] { return kivo::bench::SecondsOf(first); },
                                         [&] { return kivo::bench::SecondsOf(second); }});
  return {kivo::bench::Median(times[0]), kivo::bench::Median(times[1])};
}

// The session both logs end with: it gives every test of the scanner something to read.
kivo::RaLogBuilder LastSession() {
  kivo::RaLogBuilder log(0);
  log.At(21, 12, 9, 0, 0).Session("John Smith").NewUser();
  for (int i = 0; i < 5; ++i) log.Upload("C:\\FILES\\UPLOAD\\FILE" + std::to_string(i) + ".ZIP");
  log.MessagePosted(100, 1).ExitToDos("LORD.BAT").DoorLine("LORD", "Day 1").LostCarrier();
  return log;
}

// Writes a log of at least `bytes` bytes of earlier sessions, then the last session.
void WriteLog(const fs::path& file, uint64_t bytes) {
  kivo::RaLogBuilder earlier(0);
  for (int i = 0; i < 20; ++i) {
    earlier.Session("Caller " + std::to_string(i)).Upload("C:\\UP\\OLD.ZIP").Info("Reading");
    earlier.MessagePosted(i, 2).Logoff();
  }
  const std::string block = earlier.Text();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (uint64_t written = 0; written < bytes; written += block.size()) out << block;
  out << LastSession().Text();
  if (!out) {
    std::fprintf(stderr, "scanner_bench: cannot write %s\n", file.c_str());
    std::exit(1);
  }
}

// One per-caller pass on a new session: KIVO.DAT, the node's mark and KIVO.LOG are removed
// first, so every pass handles the log's last session afresh and writes the same amount.
void PassOnce(const kivo::ConfigRaBuilder& configRa, const kivo::KivoConfig& config,
              const fs::path& work, const std::string& logPath) {
  fs::remove(work / "KIVO.DAT");
  fs::remove(work / "KIVONODE.001");
  fs::remove(work / "KIVO.LOG");
  auto ctx = std::make_unique<kivo::RunContext>();
  ctx->config = config;
  const std::vector<uint8_t> image = configRa.Image();
  std::copy_n(image.begin(), ctx->configRa.bytes().size(), ctx->configRa.bytes().begin());
  ctx->raLogPath = logPath;
  kivo::ResetSessionState(ctx->state.view());
  kivo::RunSessionPass(*ctx);
  if (ctx->state->lastSessionMark().empty() || ctx->state->uploadCount() != 5) {
    std::fprintf(stderr, "scanner_bench: the pass did not handle the last session\n");
    std::exit(1);
  }
}

// `cat file`, its output thrown away.
void Cat(const fs::path& file) { kivo::bench::Spawn({"cat", file.string()}); }

}  // namespace

int main(int argc, char** argv) {
  const uint64_t bigMegabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
  const int64_t userCount = argc > 2 ? std::strtoll(argv[2], nullptr, 10) : 65000;
  const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;

  kivo::test::TempDir root;
  const fs::path work = root / "bbs";
  const fs::path ra = root / "ra";
  fs::create_directories(work);
  fs::create_directories(ra / "msgbase");
  setenv("KIVO_DRIVES", ("C=" + root.path().string()).c_str(), 1);
  fs::current_path(work);

  kivo::ConfigBuilder config;
  config.raPath("C:\\RA").WriteTo(work);
  kivo::ConfigRaBuilder configRa;
  configRa.msgBasePath("C:\\RA\\MSGBASE").logFileName("C:\\RA\\RA.LOG");
  configRa.WriteTo(ra);
  const fs::path users = ra / "msgbase" / "USERS.BBS";

  // 1. The pass over a small and a large log with the same last session.
  kivo::UsersBuilder few;
  few.Add("Jane Doe").Add("John Smith");
  few.WriteTo(users);
  (void)kivo::ReverseLineReader::TakeError();
  WriteLog(ra / "SMALL.LOG", 64 * 1024);
  WriteLog(ra / "BIG.LOG", bigMegabytes * 1024 * 1024);
  const Medians pass = MedianSeconds(
      repetitions, [&] { PassOnce(configRa, config.config(), work, "C:\\RA\\SMALL.LOG"); },
      [&] { PassOnce(configRa, config.config(), work, "C:\\RA\\BIG.LOG"); });
  const double small = pass.first, big = pass.second;
  std::printf("per-caller pass, 64 KB log:        %9.3f ms\n", small * 1e3);
  std::printf("per-caller pass, %4llu MB log:      %9.3f ms\n",
              static_cast<unsigned long long>(bigMegabytes), big * 1e3);
  std::printf("ratio large / small log:           %9.3f   (limit 1.2)\n", big / small);
  fs::remove(ra / "SMALL.LOG");
  fs::remove(ra / "BIG.LOG");

  // 2. The lookup of the last user against one `cat` of the file.
  const std::string lastName = "User " + std::to_string(userCount - 1);
  kivo::WriteUsersFile(users, userCount, [](int64_t i) {
    kivo::UserSpec user;
    user.name = "User " + std::to_string(i);
    user.calls = static_cast<int32_t>(i);
    return user;
  });
  const auto lookupOnce = [&] {
    kivo::UsersFile file;
    int64_t recordNo = -1;
    kivo::OwnedUserRecord record;
    if (!file.Open("C:\\RA\\MSGBASE\\USERS.BBS").ok() ||
        !file.Find(lastName, recordNo, record.view()).ok() || recordNo != userCount - 1) {
      std::fprintf(stderr, "scanner_bench: the lookup did not find %s\n", lastName.c_str());
      std::exit(1);
    }
    (void)file.Close();
  };
  const Medians search = MedianSeconds(repetitions, lookupOnce, [&] { Cat(users); });
  const double lookup = search.first, cat = search.second;
  std::printf("lookup of user %lld of %lld:     %9.3f ms\n", static_cast<long long>(userCount),
              static_cast<long long>(userCount), lookup * 1e3);
  std::printf("cat USERS.BBS (%6.1f MB):         %9.3f ms\n",
              static_cast<double>(fs::file_size(users)) / (1024 * 1024), cat * 1e3);
  std::printf("ratio lookup / cat:                %9.3f   (limit 2)\n", lookup / cat);

  fs::current_path(root.path());
  return 0;
}
