/*
 * Turns a Post into a Message, saves it through the area interface and gives tests the resulting
 * files as raw bytes. PostToArea opens and closes the area around each single save, so a test can
 * change the files, or let another program use them, between two posts. HudsonId and JamId build
 * the identifiers it takes. SnapshotDir reads a whole directory for comparison, and the small
 * readers pick numbers and strings out of such byte vectors.
 */
#include "tests/msgbase/msgbase_test_util.h"

#include <fstream>

#include "tests/support/temp_dir.h"

namespace kivo::test {

Message MessageOf(const Post& post) {
  Message message;
  for (const std::string& line : post.controlLines) message.text.AddControlLine(line);
  for (const std::string& line : post.lines) message.text.AddLine(line);
  // The raw text brings its own line breaks. After the line "three", a raw text that starts with
  // "\r" gives "three\r\r---": the line's own end plus that return make an empty line.
  message.text.AddText(post.rawText);
  message.kind = post.kind;
  message.subject = post.subject;
  message.from = post.from;
  message.to = post.to;
  message.isPrivate = post.isPrivate;
  message.date = post.date;
  message.time = post.time;
  message.exportPending = post.exportPending;
  // Set for every kind of message, echomail included, which is why jamnntpd lists "Local TypeEcho"
  // for an echomail post.
  message.local = true;
  message.orig = post.orig;
  message.dest = post.dest;
  message.fileAttach = post.fileAttach;
  return message;
}

ResultCode PostInto(MessageArea& area, const Post& post) {
  return area.SaveMessage(MessageOf(post));
}

uint16_t PostToArea(const std::string& areaId, const Post& post) {
  uint16_t openCode = 0;
  std::unique_ptr<MessageArea> area = OpenArea(areaId, &openCode);
  // A null area with code 0 must not reach the caller as 0, which means a successful save.
  if (!area) return openCode != 0 ? openCode : 0xFFFF;
  uint16_t code = PostInto(*area, post).code();
  // CloseArea stands first in the condition so that it runs after a failed save too. 0xFFFE
  // reports a failed close only when the save succeeded; otherwise the save's own code is kept.
  if (!CloseArea(std::move(area)) && code == 0) return 0xFFFE;
  return code;
}

std::string HudsonId(int board, const std::filesystem::path& dir) {
  char digits[8];
  // Pads to three digits: board 4 becomes "H004".
  std::snprintf(digits, sizeof digits, "%03d", board);
  return "H" + std::string(digits) + dir.string() + "/";
}

std::string JamId(const std::filesystem::path& base) { return "J" + base.string(); }

std::map<std::string, std::vector<uint8_t>> SnapshotDir(const std::filesystem::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      // Keyed by bare file name in a sorted map, so two snapshots compare equal whatever order the
      // directory lists its files in.
      files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
  }
  return files;
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
  // Low byte first: 0x34, 0x12 gives 0x1234. An offset past the end throws from at() instead of
  // reading stray memory.
  return static_cast<uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  // Both halves are widened before the shift, since a uint16_t would be promoted to a signed int.
  // Bytes 10, 0, 1, 0 give 10 + 65536 = 65546.
  return static_cast<uint32_t>(U16At(bytes, offset)) |
         (static_cast<uint32_t>(U16At(bytes, offset + 2)) << 16);
}

std::string StoredStringAt(const std::vector<uint8_t>& bytes, size_t offset) {
  // A length byte, then that many characters: 3, 'A', 'l', 'l' gives "All".
  size_t length = bytes.at(offset);
  return std::string(bytes.begin() + offset + 1, bytes.begin() + offset + 1 + length);
}

}  // namespace kivo::test
