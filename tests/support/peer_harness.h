// The real peer programs that share JAM bases with KIVO, run from tests: jamnntpd (an NNTP
// server over JAM bases) and crashmail with crashwrite (a JAM tosser and its packet writer).
//
// scripts/setup-peers installs them: jamnntpd as Debian's i386 build at /usr/sbin/jamnntpd,
// crashmail and crashwrite built with unsigned chars in /usr/local/lib/kivo-peers/bin. The
// environment variables KIVO_PEERS_BIN (a directory holding crashmail and crashwrite) and
// KIVO_JAMNNTPD (the server's program) point elsewhere. A test that needs a missing peer
// skips itself, except in CI (MissingPeersFail), where a missing peer fails it:
//
//   auto peers = PeerPrograms::Find();
//   if (auto why = peers.WhyMissing(kNeedCrashmail); !why.empty()) {
//     if (MissingPeersFail()) FAIL() << why;
//     GTEST_SKIP() << why;
//   }
//
// Every peer runs with configuration files written into a directory the test owns; nothing
// outside it is read or written (the server's default files under /etc stay unused).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

inline constexpr int kNeedCrashmail = 1;  // crashmail and crashwrite
inline constexpr int kNeedJamnntpd = 2;

struct PeerPrograms {
  std::filesystem::path crashmail, crashwrite, jamnntpd;  // empty when not usable
  std::string jamnntpdIssue;  // why a jamnntpd that exists is not usable (the amd64 build)

  static PeerPrograms Find();
  // Empty when every program of `needs` (kNeed... bits) is there; otherwise a message naming
  // the missing ones and the command that installs them.
  std::string WhyMissing(int needs) const;
};

// True in CI (the environment variable CI set to anything but "", "0" or "false"): there the
// peers are installed by the set-up, and a test that cannot find one fails instead of
// skipping, so that a broken set-up cannot pass for a green run.
bool MissingPeersFail();

struct ProgramResult {
  int exitCode = -1;   // -1 when the program could not start, was killed or timed out
  std::string output;  // standard output and standard error together
};

// Runs argv[0] with the arguments in `cwd`, standard input empty, and waits for it; a
// program still running after `timeout` is killed.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                         std::chrono::seconds timeout = std::chrono::seconds(60));

// A jamnntpd process serving JAM bases on a free port, for as long as the object lives.
// Its groups, allow, users, xlat and log files are in `workDir`; only 127.0.0.1 may connect,
// with read and post rights on every group, and no character set translation. The
// constructor returns once the server answers a connection and throws std::runtime_error
// when it cannot be started; the destructor stops the process (by its pid) and waits for it.
class JamNntpServer {
 public:
  struct Group {
    std::string tag;             // the newsgroup; "!TAG" for netmail, "$TAG" for a local area
    std::filesystem::path base;  // the JAM base path without extension
    std::string aka = "2:280/1";
  };

  JamNntpServer(const PeerPrograms& peers, std::filesystem::path workDir,
                std::vector<Group> groups);
  ~JamNntpServer();
  JamNntpServer(const JamNntpServer&) = delete;
  JamNntpServer& operator=(const JamNntpServer&) = delete;

  uint16_t port() const { return port_; }
  // The server's log file and console output, for failure messages.
  std::string Log() const;

 private:
  bool Start(const std::filesystem::path& program, uint16_t port);
  void Stop();

  std::filesystem::path workDir_;
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

// A message for crashwrite: one echomail message (or netmail when `area` is empty) in a packet
// from `fromAddr` to `toAddr`.
struct CrashwriteMessage {
  std::string fromName = "Peer Sender";
  std::string fromAddr = "2:280/2";
  std::string toName = "All";
  std::string toAddr = "2:280/1";
  std::string subject = "Test";
  std::string area;
  std::string text;  // lines separated by LF; crashwrite stores them with CR
  std::string origin = "Peer test";
};

// Runs crashmail on JAM areas with one prefs file per run: our system is AKA 2:280/1.0 and
// has one link, node 2:280/2.0 (no password, no packer); every area is echomail of AKA
// 2:280/1.0 exported to that node. Inbound, outbound, packet, temporary, log and statistics
// files live below `workDir`, which also holds the netmail and bad-mail bases.
class CrashmailRunner {
 public:
  static constexpr const char* kOurAka = "2:280/1";
  static constexpr const char* kLinkAka = "2:280/2";

  CrashmailRunner(const PeerPrograms& peers, std::filesystem::path workDir);

  void AddArea(std::string tag, std::filesystem::path base);

  // crashmail SETTINGS prefs SCANAREA tag: exports the area's new local messages to the link
  // (and creates the base when it is missing).
  ProgramResult ScanArea(const std::string& tag);
  // crashmail SETTINGS prefs TOSSDIR inbound NOSECURITY: tosses every packet in inbound().
  ProgramResult Toss();
  // crashwrite: makes one packet with `message` in inbound().
  ProgramResult WritePacket(const CrashwriteMessage& message);

  // The packets that crashmail has written for the link, oldest name first.
  std::vector<std::filesystem::path> OutboundPackets() const;
  const std::filesystem::path& inbound() const { return inbound_; }
  std::filesystem::path netmailBase() const { return workDir_ / "netmail"; }

 private:
  std::filesystem::path WritePrefs() const;

  PeerPrograms peers_;
  std::filesystem::path workDir_, inbound_, outbound_, packets_, temp_;
  std::vector<std::pair<std::string, std::filesystem::path>> areas_;
  int textFiles_ = 0;
};

}  // namespace kivo::test
