#include "engine/posting/template_file.h"

#include <map>
#include <optional>

#include "common/buffered_text_reader.h"
#include "platform/file_stamp.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

// Templates larger than this are read from their file for every message; when this many are
// kept, the next one to keep starts the store afresh.
constexpr size_t kLargestKeptTemplate = 1 << 20;
constexpr size_t kMostKeptTemplates = 32;

struct KeptTemplate {
  FileStamp stamp;
  std::shared_ptr<const TemplateLines> lines;
};

std::map<std::string, KeptTemplate, std::less<>>& Kept() {
  static std::map<std::string, KeptTemplate, std::less<>> kept;
  return kept;
}

// Reads the whole open file in blocks of the reader's buffer; false when a read failed (the
// text then ends where the last good block ended).
bool ReadWhole(SharedFile& file, std::string& bytes) {
  std::string block(BufferedTextReader::kBufferSize, '\0');
  for (;;) {
    size_t got = 0;
    if (!file.Read(block.data(), block.size(), got).ok()) return false;
    bytes.append(block, 0, got);
    // A short block is the end of the file: the read goes on to the end or to the block's size.
    if (got < block.size()) return true;
  }
}

// The lines of `bytes`, by the reader's rules.
std::shared_ptr<const TemplateLines> LinesOf(std::string bytes) {
  auto lines = std::make_shared<TemplateLines>();
  BufferedTextReader reader;
  reader.OpenBytes(std::make_shared<const std::string>(std::move(bytes)));
  for (std::string line = reader.ReadLine(); reader.LineFound(); line = reader.ReadLine()) {
    lines->push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::shared_ptr<const TemplateLines> OpenTemplate(std::string_view dosPath, ResultCode& opened,
                                                  ResultCode& closed) {
  opened = ResultCode::Success();
  closed = ResultCode::Success();
  auto& kept = Kept();
  const std::optional<FileStamp> stamp = StampOf(dosPath);
  const auto found = kept.find(dosPath);
  if (found != kept.end()) {
    if (stamp && *stamp == found->second.stamp) return found->second.lines;
    kept.erase(found);
  }

  SharedFile file;
  opened = SharedFile::Open(dosPath, ShareMode::kReadOnly, file);
  if (!opened.ok()) return nullptr;
  std::string bytes;
  const bool whole = ReadWhole(file, bytes);
  closed = file.Close();
  const bool keep = whole && closed.ok() && stamp && IsSettled(*stamp) &&
                    bytes.size() <= kLargestKeptTemplate &&
                    static_cast<int64_t>(bytes.size()) == stamp->size;
  std::shared_ptr<const TemplateLines> lines = LinesOf(std::move(bytes));
  if (keep) {
    if (kept.size() >= kMostKeptTemplates) kept.clear();
    kept.emplace(std::string(dosPath), KeptTemplate{*stamp, lines});
  }
  return lines;
}

}  // namespace kivo
