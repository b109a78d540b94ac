// A minimal NNTP client for tests: connects to a server on 127.0.0.1 and speaks the few
// commands the tests need (GROUP, ARTICLE, HEAD, BODY, POST, QUIT). Every read and write has a
// 10-second timeout; a closed connection, a timeout or a malformed reply throws
// std::runtime_error, so a misbehaving server fails a test instead of hanging it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivo::test {

class NntpClient {
 public:
  struct Response {
    int code = 0;
    std::string line;                // the status line without its CRLF
    std::vector<std::string> lines;  // a multi-line reply's lines, dot-stuffing undone
  };

  // Connects and reads the greeting.
  explicit NntpClient(uint16_t port);
  ~NntpClient();
  NntpClient(const NntpClient&) = delete;
  NntpClient& operator=(const NntpClient&) = delete;

  const Response& greeting() const { return greeting_; }

  // Sends one command line; reads a multi-line body when the status says one follows.
  Response Command(const std::string& line);
  Response Group(const std::string& name) { return Command("GROUP " + name); }
  Response Article(uint32_t number) { return Command("ARTICLE " + std::to_string(number)); }
  Response Head(uint32_t number) { return Command("HEAD " + std::to_string(number)); }
  Response Body(uint32_t number) { return Command("BODY " + std::to_string(number)); }
  // POST: `article` is the header lines, an empty line and the body, lines separated by LF
  // (or CRLF); lines beginning with "." are dot-stuffed on the way. Answers the final status
  // (or the refusal of POST itself).
  Response Post(const std::string& article);
  void Quit();

 private:
  std::string ReadLine();
  void Send(const std::string& data);

  int fd_ = -1;
  std::string buffer_;
  Response greeting_;
};

}  // namespace kivo::test
