// Messages saved per second: our Hudson writer and our JAM writer, each message through a
// whole open-save-close as the engine posts it, against crashmail tossing the same number of
// messages (packets made beforehand with crashwrite) into a JAM area and then making them
// durable with one final sync of the base's file system.
//
//   msgbase_bench [messages] [rounds]     (defaults 200, 7)
//
// Our saves are durable one by one: a save answers 0 only when its files are on disk. Crashmail
// commits nothing while it tosses; the final sync is what a tosser that wanted the same messages
// on disk would add. Every round measures the three sides in turns, each on a fresh base; the
// figures are the medians of the rounds, the ratios the medians of each round's ratios. It runs
// on the temporary directory's file system and on tmpfs, where commits cost next to nothing.
// Beside them it measures the file system's own pace, one file appended and committed as often,
// and the commit of a save alone: three files (JAM) or six (Hudson) appended and committed at
// once as a save commits them. No save can be durable faster than its commit.
// Without crashmail (scripts/setup-peers installs it) only our rates are printed.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "msgbase/message_area.h"
#include "platform/commit_together.h"
#include "platform/shared_file.h"
#include "tests/support/peer_harness.h"
#include "tests/support/temp_dir.h"
#include "tools/jam_base_builder.h"
#include "tools/jam_reader.h"

namespace {

namespace fs = std::filesystem;
using kivo::bench::Fail;

constexpr const char* kReportLine =
    "A line of an ordinary report, about as long as the engine's lines are.";

// One message as the posting code writes it: an echomail report of a few lines.
void PostOne(const std::string& areaId, int n) {
  std::unique_ptr<kivo::MessageArea> area = kivo::OpenArea(areaId);
  if (!area) Fail("the area " + areaId + " does not open");
  kivo::Message message;
  message.text.AddControlLine("\x01MSGID: 2:280/1 " + std::to_string(0x10000000 + n));
  message.text.AddControlLine("\x01PID: KIVO v1.31+");
  message.text.AddLine("Benchmark message " + std::to_string(n));
  for (int i = 0; i < 8; ++i) message.text.AddLine(kReportLine);
  message.text.AddText("\r--- KIVO v1.31+\r * Origin: Bench BBS (2:280/1)");
  message.kind = kivo::MailKind::kEchomail;
  message.subject = "Benchmark " + std::to_string(n);
  message.from = "Kivo Poster";
  message.to = "All";
  message.date = "01-02-24";
  message.time = "03:04:06";
  message.exportPending = true;
  message.orig = {2, 280, 1, 0};
  const bool saved = area->SaveMessage(message).ok();
  if (!kivo::CloseArea(std::move(area)) || !saved) Fail("a save into " + areaId + " failed");
}

// Saves `count` messages into `areaId` and answers the rate.
double OurRate(const std::string& areaId, int count) {
  const double seconds = kivo::bench::SecondsOf([&] {
    for (int n = 0; n < count; ++n) PostOne(areaId, n);
  });
  return count / seconds;
}

// The sides of one place: each call of a side measures one round on a fresh base.
class Place {
 public:
  Place(const fs::path& dir, int count, const kivo::test::PeerPrograms& peers)
      : dir_(dir), count_(count), peers_(peers) {}

  double Hudson() {
    const fs::path base = Fresh("hudson");
    fs::create_directories(base);
    return OurRate("H001" + base.string() + "/", count_);
  }

  double Jam() {
    const fs::path base = Fresh("jam") / "AREA";
    fs::create_directories(base.parent_path());
    kivo::WriteEmptyJamBase(base);
    return OurRate("J" + base.string(), count_);
  }

  // The file system's own pace: one file that gets a message's worth of bytes appended and
  // committed (fdatasync) `count` times. No save of a base, which writes three files or more,
  // can be durable faster than this.
  double DurableAppends() {
    const fs::path file = Fresh("appends") / "APPENDS";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) Fail("cannot create " + file.string());
    const std::string bytes(700, 'x');
    const double seconds = kivo::bench::SecondsOf([&] {
      for (int n = 0; n < count_; ++n) {
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            fdatasync(fd) != 0) {
          Fail("a durable append failed");
        }
      }
    });
    close(fd);
    return count_ / seconds;
  }

  // The most a save of `files` files could reach: each of them gets a piece of a message
  // appended and all are committed at once, as a save commits them (CommitTogether), `count`
  // times; nothing is read, locked or repaired. A JAM save writes three files, a Hudson save
  // of exported mail six.
  double DurableAppendsTo(int files) {
    const fs::path dir = Fresh("appends-" + std::to_string(files));
    std::vector<kivo::SharedFile> open(static_cast<size_t>(files));
    std::vector<kivo::SharedFile*> all;
    for (int i = 0; i < files; ++i) {
      const std::string name = (dir / ("FILE" + std::to_string(i))).string();
      if (!kivo::SharedFile::Create(name, open[static_cast<size_t>(i)]).ok()) {
        Fail("cannot create " + name);
      }
      all.push_back(&open[static_cast<size_t>(i)]);
    }
    const std::string bytes(700 / files, 'x');
    const double seconds = kivo::bench::SecondsOf([&] {
      for (int n = 0; n < count_; ++n) {
        for (kivo::SharedFile* file : all) {
          if (!file->Write(bytes.data(), bytes.size()).ok()) Fail("an append failed");
        }
        if (!kivo::CommitTogether(all).ok()) Fail("a commit failed");
      }
    });
    for (kivo::SharedFile* file : all) (void)file->Close();
    return count_ / seconds;
  }

  // Crashmail tossing the packets into a fresh base, then one sync of the base's file system.
  double Crashmail() {
    kivo::test::CrashmailRunner crash(peers_, Fresh("crashmail"));
    const fs::path base = dir_ / "crashmail-base" / "AREA";
    fs::remove_all(base.parent_path());
    fs::create_directories(base.parent_path());
    // The base as crashmail names its files, in lower case.
    kivo::WriteEmptyJamBase(base);
    for (const char* ext : {"JHR", "JDT", "JDX", "JLR"}) {
      std::string lower(ext);
      for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
      fs::rename(base.string() + "." + ext, base.string() + "." + lower);
    }
    crash.AddArea("BENCH", base);
    CopyPackets(crash);
    kivo::test::ProgramResult toss;
    const double seconds = kivo::bench::SecondsOf([&] {
      toss = crash.Toss();
      const int fd = open(base.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
      if (fd < 0 || syncfs(fd) != 0) Fail("the sync after crashmail failed");
      close(fd);
    });
    const size_t tossed = kivo::readers::ReadJamBase(base).messages.size();
    if (toss.exitCode != 0 || tossed != static_cast<size_t>(count_)) {
      Fail("crashmail tossed " + std::to_string(tossed) + " of " + std::to_string(count_) +
           " messages\n" + toss.output);
    }
    return count_ / seconds;
  }

 private:
  fs::path Fresh(const std::string& name) const {
    const fs::path dir = dir_ / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }

  // The packets are made once, with crashwrite, and copied into each round's inbound.
  void CopyPackets(kivo::test::CrashmailRunner& crash) {
    const fs::path stash = dir_ / "packets";
    if (!fs::exists(stash)) {
      kivo::test::CrashmailRunner writer(peers_, Fresh("packet-writer"));
      kivo::test::CrashwriteMessage message;
      message.area = "BENCH";
      message.text = "Benchmark message\n";
      for (int i = 0; i < 8; ++i) message.text += std::string(kReportLine) + "\n";
      for (int n = 0; n < count_; ++n) {
        message.subject = "Benchmark " + std::to_string(n);
        if (writer.WritePacket(message).exitCode != 0) Fail("crashwrite failed");
      }
      fs::create_directories(stash);
      for (const fs::directory_entry& packet : fs::directory_iterator(writer.inbound())) {
        fs::copy_file(packet.path(), stash / packet.path().filename());
      }
    }
    for (const fs::directory_entry& packet : fs::directory_iterator(stash)) {
      fs::copy_file(packet.path(), crash.inbound() / packet.path().filename());
    }
  }

  fs::path dir_;
  int count_;
  const kivo::test::PeerPrograms& peers_;
};

struct Targets {
  double hudson, jam;
};

void RunIn(const fs::path& dir, const char* where, int count, int rounds,
           const kivo::test::PeerPrograms& peers, Targets targets) {
  Place place(dir, count, peers);
  const bool withCrashmail = peers.WhyMissing(kivo::test::kNeedCrashmail).empty();
  std::vector<std::function<double()>> sides = {
      [&] { return place.Hudson(); }, [&] { return place.Jam(); },
      [&] { return place.DurableAppends(); }, [&] { return place.DurableAppendsTo(3); },
      [&] { return place.DurableAppendsTo(6); }};
  if (withCrashmail) sides.emplace_back([&] { return place.Crashmail(); });
  const std::vector<std::vector<double>> rates = kivo::bench::InTurns(rounds, sides);

  using kivo::bench::Median;
  std::printf("msgbase, %d messages a round, %d rounds, on %s\n", count, rounds, where);
  std::printf("  kivo Hudson save                  %10.1f messages/s\n", Median(rates[0]));
  std::printf("  kivo JAM save                     %10.1f messages/s\n", Median(rates[1]));
  std::printf("  one file appended and committed   %10.1f times/s (the file system's pace)\n",
              Median(rates[2]));
  std::printf("  3 files appended, committed at once %8.1f times/s (a JAM save's commit)\n",
              Median(rates[3]));
  std::printf("  6 files appended, committed at once %8.1f times/s (a Hudson save's commit)\n",
              Median(rates[4]));
  if (!withCrashmail) {
    std::printf("  crashmail toss + sync             (not run: %s)\n",
                peers.WhyMissing(kivo::test::kNeedCrashmail).c_str());
    return;
  }
  const std::vector<double>& crashmail = rates[5];
  std::printf("  crashmail JAM toss + one sync     %10.1f messages/s\n", Median(crashmail));
  kivo::bench::PrintRatio("ratio Hudson / (crashmail + sync)",
                          kivo::bench::MedianRatio(rates[0], crashmail), targets.hudson, true);
  kivo::bench::PrintRatio("ratio JAM / (crashmail + sync)",
                          kivo::bench::MedianRatio(rates[1], crashmail), targets.jam, true);
  std::printf("  the most a save could reach, its commit alone / (crashmail + sync):\n");
  std::printf("    one file %.3f, three files (JAM) %.3f, six files (Hudson) %.3f\n",
              kivo::bench::MedianRatio(rates[2], crashmail),
              kivo::bench::MedianRatio(rates[3], crashmail),
              kivo::bench::MedianRatio(rates[4], crashmail));
  std::printf("  ratio Hudson save / its commit alone %.3f, JAM save / its commit alone %.3f\n",
              kivo::bench::MedianRatio(rates[0], rates[4]),
              kivo::bench::MedianRatio(rates[1], rates[3]));
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  if (count <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: msgbase_bench [messages] [rounds]\n");
    return 2;
  }
  const kivo::test::PeerPrograms peers = kivo::test::PeerPrograms::Find();
  {
    kivo::test::TempDir disk;
    RunIn(disk.path(), "the temporary directory's file system", count, rounds, peers, {0.5, 0.7});
  }
  if (const std::optional<fs::path> memory = kivo::bench::MemoryDirectory()) {
    kivo::test::ScopedEnv tmpdir("TMPDIR", memory->string());
    kivo::test::TempDir inMemory;
    RunIn(inMemory.path(), "tmpfs (commits nearly free)", count, rounds, peers, {1, 2});
  }
  return 0;
}
