#include "engine/exclusion.h"

#include <array>
#include <string>

#include "common/text_utils.h"
#include "engine/run_context.h"
#include "engine/status_box.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

constexpr size_t kMaxLineLength = 255;
constexpr char kEndOfFile = 26;

// The comparison form of a name or a list line: upper case, trailing blanks removed.
std::string Key(std::string_view text) { return TrimTrailing(UpperCase(text), ' '); }

}  // namespace

ExclusionAnswer FindInExclusionList(std::string_view userName, std::string_view dosPath) {
  SharedFile file;
  if (!SharedFile::Open(dosPath, ShareMode::kReadOnly, file).ok()) return ExclusionAnswer::kNoList;
  const std::string key = Key(userName);
  std::string line;
  bool lineStarted = false;  // the current line holds a character or is being ended
  bool afterCarriageReturn = false;
  bool listed = false;
  // A blank line matches nobody, whatever the name.
  auto endLine = [&] {
    if (!key.empty() && Key(line) == key) listed = true;
    line.clear();
    lineStarted = false;
  };
  std::array<char, 4096> block{};
  bool endOfList = false;
  while (!listed && !endOfList) {
    size_t got = 0;
    // A read that fails ends the list, like its end of file.
    if (!file.Read(block.data(), block.size(), got).ok() || got == 0) break;
    for (size_t i = 0; i < got && !listed; ++i) {
      const char c = block[i];
      if (c == kEndOfFile) {
        endOfList = true;
        break;
      }
      if (c == '\n') {
        if (!afterCarriageReturn) endLine();
        afterCarriageReturn = false;
        continue;
      }
      afterCarriageReturn = false;
      if (c == '\r') {
        endLine();
        afterCarriageReturn = true;
        continue;
      }
      lineStarted = true;
      if (line.size() < kMaxLineLength) line.push_back(c);
    }
  }
  if (!listed && lineStarted) endLine();
  (void)file.Close();
  return listed ? ExclusionAnswer::kListed : ExclusionAnswer::kNotListed;
}

void RunExclusionTest(RunContext& ctx) {
  ctx.screen.ShowAction(kWorkingText);
  const ExclusionAnswer answer = FindInExclusionList(ctx.state->userName());
  if (answer == ExclusionAnswer::kNoList) ctx.screen.ShowResult("EXCLUDE.CTL not Found!!!");
  ctx.state->setUserExcluded(answer == ExclusionAnswer::kListed);
}

}  // namespace kivo
