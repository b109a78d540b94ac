#include "msgbase/message_area.h"

namespace kivo {

std::string DescribeMessageBaseCode(uint16_t code) {
  switch (code) {
    case 0:
      return "ok";
    case msgbase::kLockRefused:
      return "lock refused";
    case msgbase::kTextFileFull:
      return "text file full";
    case msgbase::kInconsistentBase:
      return "inconsistent message base";
    case msgbase::kNumbersExhausted:
      return "highest message number 65535 reached";
    case msgbase::kBoardOutOfRange:
      return "board number outside 1 to 200";
    default:
      return "DOS error " + std::to_string(code);
  }
}

void MessageArea::AppendText(std::string_view text) {
  for (char c : text) AppendChar(c);
}

void MessageArea::AppendLine(std::string_view line) {
  AppendText(line);
  AppendChar('\r');
}

void MessageArea::AppendControlLine(std::string_view line) { AppendLine(line); }

void MessageArea::SetExportPending(bool) {}

}  // namespace kivo
