/*
 * Renders a whole message through the virtual slots of a format, then has WriteMessage store it.
 * The default text slots all end in AppendChar, so a format can override at whichever level it
 * needs. Rendering slots return nothing, so their failures can reach the caller only through
 * WriteMessage's result.
 */
#include "msgbase/message_area.h"

namespace kivo {

std::string DescribeMessageBaseCode(uint16_t code) {
  switch (code) {
    case 0:
      return "ok";
    // DOS error 5 shares this number, so it is also described this way and never reaches the
    // default case.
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

ResultCode MessageArea::SaveMessage(const Message& message) {
  BeginMessage();
  for (const MessageText::Piece& piece : message.text.pieces()) {
    switch (piece.kind) {
      case MessageText::PieceKind::kLine:
        AppendLine(piece.text);
        break;
      case MessageText::PieceKind::kControlLine:
        AppendControlLine(piece.text);
        break;
      case MessageText::PieceKind::kText:
        AppendText(piece.text);
        break;
    }
  }
  SetMailKind(message.kind);
  // An absent value skips its setter, leaving what BeginMessage set; a present but empty string is
  // still passed on.
  if (message.subject) SetSubject(*message.subject);
  if (message.from) SetSender(*message.from);
  if (message.to) SetRecipient(*message.to);
  SetPrivate(message.isPrivate);
  if (message.date) SetPostDate(*message.date);
  if (message.time) SetPostTime(*message.time);
  SetExportPending(message.exportPending);
  SetLocalFlag(message.local);
  SetOrigAddress(message.orig);
  SetDestAddress(message.dest);
  SetFileAttach(message.fileAttach);
  return WriteMessage();
}

void MessageArea::AppendText(std::string_view text) {
  for (char c : text) AppendChar(c);
}

// An empty line still adds its CR: "AB" gives three characters, "" gives one.
void MessageArea::AppendLine(std::string_view line) {
  AppendText(line);
  AppendChar('\r');
}

void MessageArea::AppendControlLine(std::string_view line) { AppendLine(line); }

void MessageArea::SetExportPending(bool) {}

}  // namespace kivo
