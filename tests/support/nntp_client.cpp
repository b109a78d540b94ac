/*
 * Speaks NNTP over one blocking loopback socket. Command() and Post() send through Send() and take
 * replies from ReadLine(), which cuts lines out of buffer_, the store for received bytes not yet
 * consumed. Replies are matched to commands by order alone, so each exchange has to be read to its
 * end before the next one starts.
 */
#include "tests/support/nntp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kivo::test {
namespace {

// Status codes after which a multi-line block follows (RFC 977 and 2980).
bool IsMultiLine(int code) {
  return code == 100 || code == 215 || code == 220 || code == 221 || code == 222 || code == 224 ||
         code == 230 || code == 231;
}

}  // namespace

NntpClient::NntpClient(uint16_t port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error(std::string("socket: ") + strerror(errno));
  timeval tv{10, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // close() may change errno, so the error from connect() is saved for the message.
    int err = errno;
    close(fd_);
    fd_ = -1;
    throw std::runtime_error("connect to 127.0.0.1:" + std::to_string(port) + ": " + strerror(err));
  }
  greeting_.line = ReadLine();
  // Text without a leading number gives code 0; the greeting's code is not range-checked here, so
  // callers look at it themselves.
  greeting_.code = std::atoi(greeting_.line.c_str());
}

NntpClient::~NntpClient() {
  if (fd_ >= 0) close(fd_);
}

void NntpClient::Send(const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error, and so an exception,
    // instead of a SIGPIPE that would end the test process.
    ssize_t n = send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("NNTP send: ") + strerror(errno));
    done += static_cast<size_t>(n);
  }
}

// One recv() may bring part of a line or several lines; whatever follows the first LF stays in
// buffer_ for the next call.
std::string NntpClient::ReadLine() {
  for (;;) {
    size_t eol = buffer_.find('\n');
    if (eol != std::string::npos) {
      std::string line = buffer_.substr(0, eol);
      buffer_.erase(0, eol + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    // Limits data without an LF to about 16 MiB, so an endless line cannot exhaust memory.
    if (buffer_.size() > (1u << 24)) throw std::runtime_error("NNTP line too long");
    char chunk[4096];
    ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(std::string("NNTP receive: ") + strerror(errno));
    if (n == 0) throw std::runtime_error("NNTP connection closed by the server");
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

NntpClient::Response NntpClient::Command(const std::string& line) {
  Send(line + "\r\n");
  Response r;
  r.line = ReadLine();
  r.code = std::atoi(r.line.c_str());
  if (r.code < 100 || r.code > 599) throw std::runtime_error("NNTP bad status: " + r.line);
  if (IsMultiLine(r.code)) {
    for (;;) {
      std::string l = ReadLine();
      // The lone dot is tested before unstuffing: "." ends the block, while ".." is a text line
      // that becomes ".".
      if (l == ".") break;
      if (!l.empty() && l[0] == '.') l.erase(0, 1);
      r.lines.push_back(std::move(l));
    }
  }
  return r;
}

NntpClient::Response NntpClient::Post(const std::string& article) {
  Response start = Command("POST");
  // Only 340 invites the article; after another status, sending it would make the server read its
  // lines as commands.
  if (start.code != 340) return start;
  std::string data;
  size_t pos = 0;
  while (pos < article.size()) {
    size_t eol = article.find('\n', pos);
    std::string l = article.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? article.size() : eol + 1;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty() && l[0] == '.') data += '.';
    data += l + "\r\n";
  }
  // The loop ends even an unterminated last line with CRLF, so this dot stands on its own line;
  // ".sig" went out as "..sig" and cannot be mistaken for it.
  data += ".\r\n";
  Send(data);
  Response r;
  r.line = ReadLine();
  r.code = std::atoi(r.line.c_str());
  return r;
}

void NntpClient::Quit() { Command("QUIT"); }

}  // namespace kivo::test
