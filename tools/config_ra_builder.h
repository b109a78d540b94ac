// ConfigRaBuilder: makes RemoteAccess CONFIG.RA files for tests, benchmarks and the demo.
//
// The file is the first part of a RemoteAccess 2.x CONFIG.RA with the fields KIVO reads set at
// RemoteAccess's offsets (written from the file layout; it shares no code with the engine's
// reader); every other byte is 0. Directories and the log name are strings of up to 60
// characters, stored as a length byte and the characters.
//
//   ConfigRaBuilder()
//       .msgBasePath("C:\\RA\\MSGBASE")
//       .logFileName("C:\\RA\\RA*N.LOG")
//       .logStyle(1)
//       .WriteTo(raDir);                     // raDir/CONFIG.RA
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

class ConfigRaBuilder {
 public:
  // The part of the file the engine reads.
  static constexpr size_t kImageSize = 6331;
  static constexpr size_t kPathCapacity = 60;

  // File-attach and message base directories "C:\RA\FILES" and "C:\RA\MSGBASE", log
  // "C:\RA\RA.LOG", 3 password attempts, log style 0, no upload credit.
  ConfigRaBuilder();

  ConfigRaBuilder& fileAttachPath(std::string_view dir);
  ConfigRaBuilder& msgBasePath(std::string_view dir);
  ConfigRaBuilder& logFileName(std::string_view file);
  ConfigRaBuilder& passwordAttempts(uint16_t count);
  ConfigRaBuilder& logStyle(uint8_t style);
  ConfigRaBuilder& newUserUploadCredit(uint8_t files, uint16_t kilobytes);
  // Bytes behind the image (a real CONFIG.RA is longer than the part KIVO reads); 0 by default.
  ConfigRaBuilder& trailingBytes(size_t count);

  // The file's bytes: kImageSize plus the trailing bytes.
  std::vector<uint8_t> Image() const;
  // Writes the file `name` into the existing directory `dir` and answers its path; throws
  // std::runtime_error when it cannot be written.
  std::filesystem::path WriteTo(const std::filesystem::path& dir,
                                const std::string& name = "CONFIG.RA") const;

 private:
  std::vector<uint8_t> image_;
  size_t trailing_ = 0;
};

}  // namespace kivo
