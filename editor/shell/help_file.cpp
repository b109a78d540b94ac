/*
 * Finds the help text and turns its bytes into display lines. LocateHelpFile picks a path;
 * ReadHelpFile reads that path in blocks of up to 4096 bytes and hands each to a LineSplitter,
 * which appends to the lines of the result. The splitter keeps its unfinished line between blocks,
 * so Finish has to follow the last block, or a final line without a line end would be lost.
 */
#include "editor/shell/help_file.h"

#include <array>

#include "platform/shared_file.h"

namespace kivo::editor {

namespace {

constexpr char kEndOfFileMark = 26;

// Collects lines from the bytes of the file as they come.
class LineSplitter {
 public:
  explicit LineSplitter(std::vector<std::string>& lines) : lines_(lines) {}

  // Takes the next bytes; answers false once no more lines are wanted.
  bool Take(std::string_view bytes) {
    for (char c : bytes) {
      if (c == kEndOfFileMark) return false;
      // The CR has already ended the line, so the LF of a CR LF pair is skipped. afterCr_ outlives
      // the call, which covers a pair split between two blocks.
      if (c == '\n' && afterCr_) {
        afterCr_ = false;
        continue;
      }
      afterCr_ = c == '\r';
      if (c == '\r' || c == '\n') {
        if (!EndLine()) return false;
        continue;
      }
      if (current_.size() < kHelpLineWidth) current_.push_back(c);
      pending_ = true;
    }
    return true;
  }

  // The end of the file ends an unfinished last line.
  void Finish() {
    if (pending_ && lines_.size() < kHelpMaxLines) lines_.push_back(std::move(current_));
  }

 private:
  bool EndLine() {
    lines_.push_back(std::move(current_));
    current_.clear();
    pending_ = false;
    return lines_.size() < kHelpMaxLines;
  }

  std::vector<std::string>& lines_;
  std::string current_;
  // False right after a line end, so a file that ends in CR LF gets no extra empty line from
  // Finish.
  bool pending_ = false;
  bool afterCr_ = false;
};

}  // namespace

std::string InstalledHelpFile() {
#ifdef KIVO_INSTALLED_DOC
  return KIVO_INSTALLED_DOC;
#else
  return {};
#endif
}

std::optional<std::string> LocateHelpFile(std::string_view installedCopy) {
  if (FileExists(kHelpFileName)) return std::string(kHelpFileName);
  if (!installedCopy.empty() && FileExists(installedCopy)) return std::string(installedCopy);
  return std::nullopt;
}

std::optional<HelpText> ReadHelpFile(std::string_view path) {
  SharedFile file;
  if (!SharedFile::Open(path, ShareMode::kReadOnly, file).ok()) return std::nullopt;
  HelpText text;
  const size_t slash = path.find_last_of("/\\");
  text.fileName = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  LineSplitter splitter(text.lines);
  std::array<char, 4096> buffer;
  for (;;) {
    size_t got = 0;
    // A read error drops the lines collected so far instead of showing part of the text.
    if (!file.Read(buffer.data(), buffer.size(), got).ok()) return std::nullopt;
    if (got == 0 || !splitter.Take(std::string_view(buffer.data(), got))) break;
  }
  splitter.Finish();
  return text;
}

}  // namespace kivo::editor
