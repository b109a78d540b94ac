/*
 * Finds the peer programs, writes their configuration into a test's directory and runs them as
 * child processes. Short-lived programs go through RunProgram(), which collects their output
 * through a pipe under a time limit; the news server is started in the background, probed with
 * NntpClient until it greets, and stopped by its pid. CrashmailRunner ties its steps together
 * through directories: WritePacket() fills the inbound one, Toss() reads it, and ScanArea()
 * exports messages whose packets OutboundPackets() then looks for. Both kinds of child are
 * launched by the same fork and exec path, with arguments prepared before the fork.
 */
#include "tests/support/peer_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "tests/support/nntp_client.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kDefaultPeersBin = "/usr/local/lib/kivo-peers/bin";
const char* kDefaultJamnntpd = "/usr/sbin/jamnntpd";

// An empty path stands for "not usable", so callers test only empty() and need not look at the
// file again.
fs::path Executable(const fs::path& file) {
  return access(file.c_str(), X_OK) == 0 ? file : fs::path();
}

// The ELF class byte of a program: 1 for 32-bit, 2 for 64-bit, 0 when unreadable.
int ElfClass(const fs::path& file) {
  // A file shorter than five bytes or without the ELF magic, such as a wrapper script, gives 0,
  // and Find() then accepts it because it rejects only class 2.
  std::ifstream in(file, std::ios::binary);
  char head[5] = {};
  if (!in.read(head, 5) || std::memcmp(head,
                                       "\x7f"
                                       "ELF",
                                       4) != 0)
    return 0;
  return head[4];
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Gives an empty string when the file cannot be opened, which lets Log() be called before the
// server has written anything.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The argv[] of a child, built before the fork: the child itself may not allocate.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
  // The pointers refer to the strings inside `argv`, so that vector must stay alive and unchanged
  // until the fork. The closing null pointer is how execv() finds the end of the list.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// In a forked child: standard input from /dev/null, output to `outFd`, then exec. Only
// async-signal-safe calls until exec.
[[noreturn]] void ExecChild(char* const* args, const char* cwd, int outFd) {
  // dup2() does not copy the close-on-exec flag: descriptors 0, 1 and 2 survive the exec while the
  // originals, opened with O_CLOEXEC, vanish.
  int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nullFd >= 0) dup2(nullFd, 0);
  dup2(outFd, 1);
  dup2(outFd, 2);
  // _exit() skips the exit handlers and stdio flushing that the child inherited from the test
  // process. 126 means the directory could not be entered, 127 that exec failed; RunProgram() adds
  // a note to the output for 127.
  if (chdir(cwd) != 0) _exit(126);
  execv(args[0], args);
  _exit(127);
}

// A port on 127.0.0.1 that nothing listens on at the moment.
uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  // sin_port stays 0, which asks the kernel to choose a free port; getsockname() then tells which
  // one it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    throw std::runtime_error("cannot find a free port");
  }
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace

PeerPrograms PeerPrograms::Find() {
  PeerPrograms p;
  const char* binEnv = std::getenv("KIVO_PEERS_BIN");
  // A variable that is set but empty counts as unset, so the default directory applies.
  fs::path bin = binEnv && *binEnv ? fs::path(binEnv) : fs::path(kDefaultPeersBin);
  p.crashmail = Executable(bin / "crashmail");
  p.crashwrite = Executable(bin / "crashwrite");
  const char* nntpEnv = std::getenv("KIVO_JAMNNTPD");
  fs::path nntp = nntpEnv && *nntpEnv ? fs::path(nntpEnv) : fs::path(kDefaultJamnntpd);
  p.jamnntpd = Executable(nntp);
  // Debian's amd64 build sizes JAM records with a 64-bit long and cannot read a base.
  if (!p.jamnntpd.empty() && ElfClass(p.jamnntpd) == 2) {
    p.jamnntpdIssue = p.jamnntpd.string() + " is the 64-bit build, which misreads JAM bases";
    // Clearing the path makes WhyMissing() treat the server as absent, while jamnntpdIssue keeps
    // the real reason for its message.
    p.jamnntpd.clear();
  }
  return p;
}

bool MissingPeersFail() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  // The comparison is exact and case-sensitive: "False" or "no" still counts as CI.
  const std::string value = ci;
  return !value.empty() && value != "0" && value != "false";
}

std::string PeerPrograms::WhyMissing(int needs) const {
  std::string missing;
  // The two programs are one need: if either is absent, the message names both. With needs = 3
  // both checks run, and their texts are joined by "; ".
  if ((needs & kNeedCrashmail) && (crashmail.empty() || crashwrite.empty())) {
    missing += "crashmail and crashwrite (looked in KIVO_PEERS_BIN or ";
    missing += kDefaultPeersBin;
    missing += ")";
  }
  if ((needs & kNeedJamnntpd) && jamnntpd.empty()) {
    if (!missing.empty()) missing += "; ";
    missing += jamnntpdIssue.empty()
                   ? std::string("jamnntpd (KIVO_JAMNNTPD or ") + kDefaultJamnntpd + ")"
                   : jamnntpdIssue;
  }
  if (missing.empty()) return {};
  return "peer programs missing: " + missing + "; run scripts/setup-peers as root";
}

// Reads the child's output until end of file or the deadline, and only then reaps it. Reading
// first matters: a child that fills the pipe would block in write() and never exit if the parent
// were already waiting for it.
ProgramResult RunProgram(const std::vector<std::string>& argv, const fs::path& cwd,
                         std::chrono::seconds timeout) {
  ProgramResult result;
  // Nothing to run: exitCode stays -1 and the output stays empty.
  if (argv.empty()) return result;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.output = std::string("pipe: ") + strerror(errno);
    return result;
  }
  std::vector<char*> args = ArgvOf(argv);
  pid_t pid = fork();
  if (pid < 0) {
    result.output = std::string("fork: ") + strerror(errno);
    close(pipeFds[0]);
    close(pipeFds[1]);
    return result;
  }
  if (pid == 0) ExecChild(args.data(), cwd.c_str(), pipeFds[1]);
  // The parent must drop its own write end, or the read below would never see end of file.
  close(pipeFds[1]);

  auto deadline = Clock::now() + timeout;
  bool timedOut = false;
  for (;;) {
    // The cast truncates to whole milliseconds, so less than 1 ms left already counts as timed
    // out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd pfd{pipeFds[0], POLLIN, 0};
    // Waits at most one second per round, which also keeps the value within int: with 2500 ms
    // left, poll() gets 1000 and the loop works out the rest anew.
    int ready = poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char chunk[4096];
    ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // 0 is end of file, reached once every process holding the write end has closed it; a read
    // error ends the loop as well.
    if (n <= 0) break;
    result.output.append(chunk, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  // The kill has to come before waitpid(), which would otherwise block until the program ended by
  // itself.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // On a timeout, or when a signal ended the program, exitCode keeps its initial -1; only a normal
  // exit sets it.
  if (timedOut) {
    result.output += "\n[killed after " + std::to_string(timeout.count()) + " s]";
  } else if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    if (result.exitCode == 127) result.output += "\n[could not run " + argv[0] + "]";
  }
  return result;
}

// --- jamnntpd ------------------------------------------------------------------------------

JamNntpServer::JamNntpServer(const PeerPrograms& peers, fs::path workDir, std::vector<Group> groups)
    : workDir_(std::move(workDir)) {
  if (peers.jamnntpd.empty()) throw std::runtime_error(peers.WhyMissing(kNeedJamnntpd));
  fs::create_directories(workDir_);
  std::string groupLines;
  for (const Group& g : groups) {
    // One line per group: tag "TEST" with the default aka and base "/tmp/t/test" gives "TEST A
    // 2:280/1 /tmp/t/test".
    groupLines += g.tag + " A " + g.aka + " " + g.base.string() + "\n";
  }
  WriteText(workDir_ / "jamnntpd.groups", groupLines);
  // Loopback only, every group readable and postable without a login.
  WriteText(workDir_ / "jamnntpd.allow", "127.0.0.1 * *\n");
  WriteText(workDir_ / "jamnntpd.users", "# no users: tests read and post without a login\n");
  // No character set translation: the bases' bytes pass as they are.
  WriteText(workDir_ / "jamnntpd.xlat", "read * unknown-8bit\npost * \"\"\n");

  // The chosen port can be taken between the probe and the server's bind; try a few.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Each attempt probes for a fresh port. Start() leaves no child behind when it returns false,
    // so the next attempt can overwrite pid_.
    if (Start(peers.jamnntpd, FreePort())) return;
  }
  std::string log = Log();
  throw std::runtime_error("jamnntpd did not start:\n" + log);
}

JamNntpServer::~JamNntpServer() { Stop(); }

// Launches the server, then alternates between checking that it still runs and trying to connect.
// Returns true at the first good greeting, and false when the process exits or no greeting comes
// in time; failures to open the console file or to fork throw instead.
bool JamNntpServer::Start(const fs::path& program, uint16_t port) {
  fs::path console = workDir_ / "jamnntpd.console";
  // Append mode keeps the console output of earlier attempts, so Log() shows why each of them
  // failed.
  int outFd = open(console.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (outFd < 0) throw std::runtime_error("cannot create " + console.string());
  std::vector<std::string> argv = {program.string(),
                                   "-p",
                                   std::to_string(port),
                                   "-g",
                                   (workDir_ / "jamnntpd.groups").string(),
                                   "-a",
                                   (workDir_ / "jamnntpd.allow").string(),
                                   "-u",
                                   (workDir_ / "jamnntpd.users").string(),
                                   "-x",
                                   (workDir_ / "jamnntpd.xlat").string(),
                                   "-l",
                                   (workDir_ / "jamnntpd.log").string(),
                                   "-noecholog"};
  std::vector<char*> args = ArgvOf(argv);
  pid_t pid = fork();
  if (pid < 0) {
    close(outFd);
    throw std::runtime_error(std::string("fork: ") + strerror(errno));
  }
  if (pid == 0) ExecChild(args.data(), workDir_.c_str(), outFd);
  close(outFd);
  pid_ = pid;
  port_ = port;

  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {  // exited: most likely the port was taken
      // The process has been reaped and its pid may be reused, so Stop() must no longer signal it.
      pid_ = -1;
      return false;
    }
    try {
      NntpClient probe(port_);
      // 200 and 201 differ only in whether posting is allowed; either shows that the server is up.
      if (probe.greeting().code == 200 || probe.greeting().code == 201) {
        probe.Quit();
        return true;
      }
    } catch (const std::runtime_error&) {
      // not listening yet
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The process runs but never gave a good greeting; it is ended here so that the next attempt
  // does not leave it orphaned.
  Stop();
  return false;
}

// Asks with SIGTERM, polls for up to five seconds, then forces the end with SIGKILL. Both ways
// reap the child, so no zombie remains, and a second call does nothing.
void JamNntpServer::Stop() {
  // This guard is vital: kill() with pid -1 signals every process the user may signal, and with 0
  // the test's own process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  auto deadline = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  // waitpid() with WNOHANG returns 0 only while the child is still running; its pid or an error
  // ends the loop.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
}

std::string JamNntpServer::Log() const {
  return ReadText(workDir_ / "jamnntpd.log") + ReadText(workDir_ / "jamnntpd.console");
}

// --- crashmail -------------------------------------------------------------------------------

CrashmailRunner::CrashmailRunner(const PeerPrograms& peers, fs::path workDir)
    : peers_(peers),
      workDir_(std::move(workDir)),
      inbound_(workDir_ / "inbound"),
      outbound_(workDir_ / "outbound"),
      packets_(workDir_ / "packets"),
      temp_(workDir_ / "temp") {
  // These paths are built from workDir_, which is declared before them and therefore initialised
  // first; keep that order in the class. Directories that already exist are left as they are.
  for (const fs::path& d : {inbound_, outbound_, packets_, temp_}) fs::create_directories(d);
}

// Only records the area; it takes effect with the next ScanArea() or Toss(), as each of them
// writes the prefs anew.
void CrashmailRunner::AddArea(std::string tag, fs::path base) {
  areas_.emplace_back(std::move(tag), std::move(base));
}

// Rebuilds the whole file from areas_ on each call and overwrites the previous one, so edits made
// to it by hand do not last.
fs::path CrashmailRunner::WritePrefs() const {
  auto q = [](const fs::path& p) { return "\"" + p.string() + "\""; };
  std::string prefs;
  prefs += "SYSOP \"Test Sysop\"\n";
  prefs += "LOGFILE " + q(workDir_ / "crashmail.log") + "\n";
  prefs += "LOGLEVEL 6\n";
  prefs += "INBOUND " + q(inbound_) + "\n";
  prefs += "OUTBOUND " + q(outbound_) + "\n";
  prefs += "TEMPDIR " + q(temp_) + "\n";
  prefs += "CREATEPKTDIR " + q(temp_) + "\n";
  prefs += "PACKETDIR " + q(packets_) + "\n";
  prefs += "STATSFILE " + q(workDir_ / "crashmail.stats") + "\n";
  prefs += "DUPEFILE " + q(workDir_ / "crashmail.dupes") + " 200\n";
  // Tests toss packets that crashwrite numbers by the clock; never drop one as a duplicate.
  prefs += "DUPEMODE IGNORE\n";
  // The constants lack the point number, so ".0" is added: "2:280/1" becomes "2:280/1.0".
  prefs += std::string("AKA ") + kOurAka + ".0\n";
  prefs += std::string("NODE ") + kLinkAka + ".0 \"\" \"\"\n";
  prefs += std::string("NETMAIL \"NETMAIL\" ") + kOurAka + ".0 JAM " + q(netmailBase()) + "\n";
  prefs += std::string("AREA \"BAD\" ") + kOurAka + ".0 JAM " + q(workDir_ / "bad") + "\n";
  for (const auto& [tag, base] : areas_) {
    // Each area takes two lines, and the EXPORT line belongs to the AREA line before it, so they
    // must stay together in this order.
    prefs += "AREA \"" + tag + "\" " + kOurAka + ".0 JAM " + q(base) + "\n";
    prefs += std::string("EXPORT ") + kLinkAka + ".0\n";
  }
  fs::path file = workDir_ / "crashmail.prefs";
  WriteText(file, prefs);
  return file;
}

// The tag should have been given to AddArea() before, since the prefs name only the areas recorded
// there.
ProgramResult CrashmailRunner::ScanArea(const std::string& tag) {
  fs::path prefs = WritePrefs();
  return RunProgram({peers_.crashmail.string(), "SETTINGS", prefs.string(), "SCANAREA", tag},
                    workDir_);
}

// Works on the directory that WritePacket() writes to, so packets have to be made before this
// call.
ProgramResult CrashmailRunner::Toss() {
  fs::path prefs = WritePrefs();
  return RunProgram({peers_.crashmail.string(), "SETTINGS", prefs.string(), "TOSSDIR",
                     inbound_.string(), "NOSECURITY"},
                    workDir_);
}

ProgramResult CrashmailRunner::WritePacket(const CrashwriteMessage& message) {
  // The message text is handed over in a file. The counter gives each call its own name,
  // crashwrite-1.txt, crashwrite-2.txt and so on, so earlier texts stay available for inspection.
  fs::path textFile = workDir_ / ("crashwrite-" + std::to_string(++textFiles_) + ".txt");
  WriteText(textFile, message.text);
  std::vector<std::string> argv = {peers_.crashwrite.string(),
                                   "DIR",
                                   inbound_.string(),
                                   "FROMNAME",
                                   message.fromName,
                                   "FROMADDR",
                                   message.fromAddr,
                                   "TONAME",
                                   message.toName,
                                   "TOADDR",
                                   message.toAddr,
                                   "SUBJECT",
                                   message.subject,
                                   "ORIGIN",
                                   message.origin,
                                   "TEXT",
                                   textFile.string()};
  if (!message.area.empty()) {
    argv.push_back("AREA");
    argv.push_back(message.area);
  }
  // crashwrite picks a packet name that is still free, so packets written in a row coexist.
  return RunProgram(argv, workDir_);
}

// Looks directly inside both directories, not below them. A directory that cannot be read adds
// nothing instead of throwing.
std::vector<fs::path> CrashmailRunner::OutboundPackets() const {
  std::vector<fs::path> out;
  for (const fs::path& dir : {packets_, outbound_}) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::string ext = it->path().extension().string();
      // Lower-casing the extension lets "0001.PKT" match as well as "0001.pkt".
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".pkt") out.push_back(it->path());
    }
  }
  // Sorts by full path, so packets in "outbound" come before those in "packets", and by name
  // within each directory.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace kivo::test
