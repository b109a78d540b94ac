// Builders of RemoteAccess's USERS.BBS and of KIVO's EXCLUDE.CTL, for tests, benchmarks and the
// demo.
//
// A USERS.BBS record is 1016 bytes; the builder sets the fields KIVO uses at RemoteAccess's
// offsets (written from the file layout; it shares no code with the engine's reader). Every
// other byte, and every byte behind a stored string's characters, is filled with a pattern
// that depends on the record number and the offset, so that a test can tell whether a rewrite
// carried the bytes it does not own.
//
//   UsersBuilder users;
//   users.Add({.name = "John Smith", .security = 20, .calls = 7});
//   users.Add("Jane Doe");
//   users.WriteTo(msgBase / "USERS.BBS");
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kivo {

struct UserSpec {
  std::string name = {};
  std::string address1 = {}, address2 = {}, address3 = {};
  std::string handle = {};
  std::string dataPhone = {}, voicePhone = {};
  std::array<uint8_t, 4> flags{};  // sets A..D, bit k-1 is flag k
  uint16_t msgsPosted = 0;
  uint16_t security = 10;
  int32_t calls = 1;
  int32_t uploads = 0, downloads = 0, uploadsK = 0, downloadsK = 0;
  uint16_t group = 0;
  std::string birthDate = "01-01-70";
  std::string subscriptionDate = "  -  -  ";
  uint8_t language = 1;
  uint8_t sex = 1;
};

inline constexpr size_t kUserRecordSize = 1016;

// The 1016 bytes of the user at record `recordNo`.
std::vector<uint8_t> UserRecordBytes(const UserSpec& user, int64_t recordNo);
// The pattern byte at `offset` of record `recordNo` (what the unused bytes hold).
uint8_t UserFillerByte(int64_t recordNo, size_t offset);

class UsersBuilder {
 public:
  UsersBuilder& Add(const UserSpec& user);
  UsersBuilder& Add(const std::string& name);
  // Bytes written behind the last record: a partial record, which is no user.
  UsersBuilder& TrailingBytes(std::vector<uint8_t> bytes);

  const std::vector<UserSpec>& users() const { return users_; }
  std::vector<uint8_t> Image() const;
  // Writes the file; throws std::runtime_error when it cannot be written.
  void WriteTo(const std::filesystem::path& file) const;

 private:
  std::vector<UserSpec> users_;
  std::vector<uint8_t> trailing_;
};

// Writes a USERS.BBS of `count` users, record i being userAt(i), without holding the file in
// memory (for large user bases). Throws std::runtime_error when it cannot be written.
void WriteUsersFile(const std::filesystem::path& file, int64_t count,
                    const std::function<UserSpec(int64_t)>& userAt);

// Writes EXCLUDE.CTL: the lines as given, each followed by `lineEnd`.
void WriteExcludeList(const std::filesystem::path& file, const std::vector<std::string>& lines,
                      const std::string& lineEnd = "\r\n");

}  // namespace kivo
