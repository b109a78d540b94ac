/*
 * Writes fixture files through the helpers of temp_dir.h and reduces a log to texts that can be
 * compared; the functions share no state.
 */
#include "tests/support/test_bbs.h"

#include "tests/support/temp_dir.h"

namespace kivo::test {

void WriteTemplateFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFileText(file, text);
}

void MakeEmptyJamBase(const std::filesystem::path& base, uint32_t baseNumber) {
  std::vector<uint8_t> header(1024, 0);
  header[0] = 'J';
  header[1] = 'A';
  header[2] = 'M';
  // Stores the low byte first whatever the host's byte order: 800000000 is 0x2FAF0800, so bytes 4
  // to 7 become 00 08 AF 2F.
  auto put32 = [&](size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[off + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(4, 800000000);  // date created
  put32(8, 1);          // modification counter
  put32(16, 0xFFFFFFFF);
  put32(20, baseNumber);
  WriteFileBytes(base.string() + ".jhr", header);
  WriteFileBytes(base.string() + ".jdt", {});
  WriteFileBytes(base.string() + ".jdx", {});
  WriteFileBytes(base.string() + ".jlr", {});
}

std::vector<std::string> KivoLogTexts(const std::filesystem::path& logFile) {
  std::vector<std::string> texts;
  if (!std::filesystem::exists(logFile)) return texts;
  const std::string log = ReadFileText(logFile);
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find("\r\n", start);
    // A last line without CR LF runs to the end of the log; `start` then lies past the size and
    // ends the loop.
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    start = end + 2;
    // "> 05-Dec 10:00:00 KV01 text": marker, blank, then the text behind the node tag.
    const size_t tag = line.find(" KV0");
    if (line.size() < 2 || tag == std::string::npos) {
      texts.push_back(line);
      continue;
    }
    // Starting behind the tag's own leading blank finds the one after "KV01", so the sample line
    // above becomes "> text".
    const size_t blank = line.find(' ', tag + 1);
    texts.push_back(line.substr(0, 2) + (blank == std::string::npos ? "" : line.substr(blank + 1)));
  }
  return texts;
}

}  // namespace kivo::test
