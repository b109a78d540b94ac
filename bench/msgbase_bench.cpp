// Messages saved per second: our Hudson writer and our JAM writer, each message through a
// whole open-save-close as the engine posts it, against crashmail tossing the same number of
// messages (packets made beforehand with crashwrite) into a JAM area, measured in the same run.
// Prints the rates and the ratios of ours to crashmail's.
//
//   msgbase_bench [messages]     (default 500)
//
// Our saves commit every file to disk (fdatasync) after each message; crashmail does not, so
// the ratios also show what that costs. Without crashmail (scripts/setup-peers installs it)
// only our rates are printed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "msgbase/message_area.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_reader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One message as the posting code writes it: an echomail report of a few lines.
bool PostOne(const std::string& areaId, int n) {
  std::unique_ptr<kivo::MessageArea> area = kivo::OpenArea(areaId);
  if (!area) return false;
  kivo::Message message;
  message.text.AddControlLine("\x01MSGID: 2:280/1 " + std::to_string(0x10000000 + n));
  message.text.AddControlLine("\x01PID: KIVO v1.31+");
  message.text.AddLine("Benchmark message " + std::to_string(n));
  for (int i = 0; i < 8; ++i) {
    message.text.AddLine("A line of an ordinary report, about as long as the engine's lines are.");
  }
  message.text.AddText("\r--- KIVO v1.31+\r * Origin: Bench BBS (2:280/1)");
  message.kind = kivo::MailKind::kEchomail;
  message.subject = "Benchmark " + std::to_string(n);
  message.from = "Kivo Poster";
  message.to = "All";
  message.date = "01-02-24";
  message.time = "03:04:06";
  message.exportPending = true;
  message.orig = {2, 280, 1, 0};
  bool saved = area->SaveMessage(message).ok();
  return kivo::CloseArea(std::move(area)) && saved;
}

void MakeEmptyJamBase(const fs::path& base) {
  std::vector<uint8_t> header(1024, 0);
  header[0] = 'J';
  header[1] = 'A';
  header[2] = 'M';
  header[8] = 1;                                   // modification counter
  for (int i = 16; i < 20; ++i) header[i] = 0xFF;  // no password
  header[20] = 1;                                  // base message number
  kivo::test::WriteFileBytes(base.string() + ".jhr", header);
  for (const char* ext : {".jdt", ".jdx", ".jlr"})
    kivo::test::WriteFileBytes(base.string() + ext, {});
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Saves `count` messages into `areaId` and answers the rate, or a negative number on failure.
double OurRate(const std::string& areaId, int count) {
  const auto start = Clock::now();
  for (int n = 0; n < count; ++n) {
    if (!PostOne(areaId, n)) {
      std::fprintf(stderr, "msgbase_bench: save %d into %s failed\n", n, areaId.c_str());
      return -1;
    }
  }
  return count / Seconds(Clock::now() - start);
}

double CrashmailRate(const kivo::test::PeerPrograms& peers, const fs::path& dir, int count) {
  kivo::test::CrashmailRunner crash(peers, dir / "crashmail");
  const fs::path base = dir / "tossed";
  MakeEmptyJamBase(base);
  crash.AddArea("BENCH", base);
  kivo::test::CrashwriteMessage message;
  message.area = "BENCH";
  message.text = "Benchmark message\n";
  for (int i = 0; i < 8; ++i) {
    message.text += "A line of an ordinary report, about as long as the engine's lines are.\n";
  }
  for (int n = 0; n < count; ++n) {
    message.subject = "Benchmark " + std::to_string(n);
    if (crash.WritePacket(message).exitCode != 0) {
      std::fprintf(stderr, "msgbase_bench: crashwrite failed\n");
      return -1;
    }
  }
  const auto start = Clock::now();
  kivo::test::ProgramResult toss = crash.Toss();
  const double seconds = Seconds(Clock::now() - start);
  const size_t tossed = kivo::readers::ReadJamBase(base).messages.size();
  if (toss.exitCode != 0 || tossed != static_cast<size_t>(count)) {
    std::fprintf(stderr, "msgbase_bench: crashmail tossed %zu of %d messages\n%s", tossed, count,
                 toss.output.c_str());
    return -1;
  }
  return count / seconds;
}

}  // namespace

// Measures all three in `dir` and prints them with the ratios; false on a failure.
bool RunIn(const fs::path& dir, const char* where, int count,
           const kivo::test::PeerPrograms& peers) {
  fs::create_directories(dir / "hudson");
  const double hudson = OurRate("H001" + (dir / "hudson").string() + "/", count);
  MakeEmptyJamBase(dir / "jam");
  const double jam = OurRate("J" + (dir / "jam").string(), count);
  if (hudson < 0 || jam < 0) return false;
  std::printf("msgbase, %d messages each, on %s\n", count, where);
  std::printf("  kivo Hudson save       %10.1f messages/s\n", hudson);
  std::printf("  kivo JAM save          %10.1f messages/s\n", jam);
  if (std::string why = peers.WhyMissing(kivo::test::kNeedCrashmail); !why.empty()) {
    std::printf("  crashmail toss         (not run: %s)\n", why.c_str());
    return true;
  }
  const double crashmail = CrashmailRate(peers, dir, count);
  if (crashmail < 0) return false;
  std::printf("  crashmail JAM toss     %10.1f messages/s\n", crashmail);
  std::printf("  ratio Hudson/crashmail %10.3f\n", hudson / crashmail);
  std::printf("  ratio JAM/crashmail    %10.3f\n", jam / crashmail);
  return true;
}

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 500;
  if (count <= 0) {
    std::fprintf(stderr, "usage: msgbase_bench [messages]\n");
    return 2;
  }
  const kivo::test::PeerPrograms peers = kivo::test::PeerPrograms::Find();
  {
    kivo::test::TempDir disk;
    if (!RunIn(disk.path(), "the temporary directory's file system", count, peers)) return 1;
  }
  // In memory the commit after every save costs next to nothing: what remains is the work of
  // the writers themselves.
  const char* shm = "/dev/shm";
  if (fs::is_directory(shm)) {
    kivo::test::ScopedEnv tmpdir("TMPDIR", shm);
    kivo::test::TempDir memory;
    if (!RunIn(memory.path(), "tmpfs (commits nearly free)", count, peers)) return 1;
  }
  return 0;
}
