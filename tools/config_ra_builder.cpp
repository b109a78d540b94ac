/*
 * Builds a CONFIG.RA image in memory by writing single fields at fixed offsets into a zeroed byte
 * vector. The constructor fills in defaults through the same setters that callers use, and later
 * calls overwrite them. Image adds the trailing bytes to a copy, and WriteTo writes that copy to
 * disk.
 */
#include "tools/config_ra_builder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "common/le_bytes.h"

namespace kivo {

namespace {

// RemoteAccess 2.x CONFIG.RA offsets of the fields KIVO reads.
constexpr size_t kFileAttachPath = 873;
constexpr size_t kMsgBasePath = 995;
constexpr size_t kLogFileName = 1410;
constexpr size_t kPasswordAttempts = 1483;
constexpr size_t kLogStyle = 1547;
constexpr size_t kNewUserUploadCredit = 3660;
constexpr size_t kNewUserUploadCreditK = 3661;

void PutString(std::vector<uint8_t>& image, size_t offset, std::string_view text) {
  // Longer texts are cut to 60 characters without an error.
  const size_t length = std::min(text.size(), ConfigRaBuilder::kPathCapacity);
  // All 61 bytes are cleared first, so a shorter text leaves nothing of a longer one behind. The
  // default log name has 12 characters: byte 1410 becomes 12, the text fills 1411 to 1422, and
  // 1423 to 1470 stay 0.
  std::fill_n(image.begin() + static_cast<long>(offset), ConfigRaBuilder::kPathCapacity + 1, 0);
  image[offset] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, image.begin() + static_cast<long>(offset) + 1);
}

}  // namespace

ConfigRaBuilder::ConfigRaBuilder() : image_(kImageSize, 0) {
  fileAttachPath("C:\\RA\\FILES");
  msgBasePath("C:\\RA\\MSGBASE");
  logFileName("C:\\RA\\RA.LOG");
  passwordAttempts(3);
}

ConfigRaBuilder& ConfigRaBuilder::fileAttachPath(std::string_view dir) {
  PutString(image_, kFileAttachPath, dir);
  return *this;
}

ConfigRaBuilder& ConfigRaBuilder::msgBasePath(std::string_view dir) {
  PutString(image_, kMsgBasePath, dir);
  return *this;
}

ConfigRaBuilder& ConfigRaBuilder::logFileName(std::string_view file) {
  PutString(image_, kLogFileName, file);
  return *this;
}

ConfigRaBuilder& ConfigRaBuilder::passwordAttempts(uint16_t count) {
  StoreU16(image_.data() + kPasswordAttempts, count);
  return *this;
}

ConfigRaBuilder& ConfigRaBuilder::logStyle(uint8_t style) {
  image_[kLogStyle] = style;
  return *this;
}

ConfigRaBuilder& ConfigRaBuilder::newUserUploadCredit(uint8_t files, uint16_t kilobytes) {
  image_[kNewUserUploadCredit] = files;
  // The kilobytes take two bytes right behind the one-byte file count.
  StoreU16(image_.data() + kNewUserUploadCreditK, kilobytes);
  return *this;
}

ConfigRaBuilder& ConfigRaBuilder::trailingBytes(size_t count) {
  // Replaces the earlier count and does not add to it.
  trailing_ = count;
  return *this;
}

std::vector<uint8_t> ConfigRaBuilder::Image() const {
  std::vector<uint8_t> bytes = image_;
  bytes.resize(kImageSize + trailing_, 0);
  return bytes;
}

std::filesystem::path ConfigRaBuilder::WriteTo(const std::filesystem::path& dir,
                                               const std::string& name) const {
  const std::filesystem::path file = dir / name;
  const std::vector<uint8_t> bytes = Image();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers it as well.
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace kivo
