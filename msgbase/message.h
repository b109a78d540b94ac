// Message: one whole message as the posting code hands it to a message area, the text and
// every header field at once. The area renders it into its format and saves it under its own
// lock (MessageArea::SaveMessage), so no calling order can be got wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/fido_address.h"

namespace kivo {

// The text of a message in the order it is written. Each piece is a line (the writer ends it
// with a carriage return), a control line (one that begins with character 1: the Hudson writer
// keeps it in the text where it stands, the JAM writer makes it a header subfield), or loose
// characters that carry their own line breaks, if any (the tear line begins with one).
class MessageText {
 public:
  enum class PieceKind { kLine, kControlLine, kText };
  struct Piece {
    PieceKind kind;
    std::string text;
    bool operator==(const Piece&) const = default;
  };

  void AddLine(std::string_view line) { pieces_.push_back({PieceKind::kLine, std::string(line)}); }
  void AddControlLine(std::string_view line) {
    pieces_.push_back({PieceKind::kControlLine, std::string(line)});
  }
  void AddText(std::string_view text) { pieces_.push_back({PieceKind::kText, std::string(text)}); }

  const std::vector<Piece>& pieces() const { return pieces_; }
  bool empty() const { return pieces_.empty(); }

 private:
  std::vector<Piece> pieces_;
};

// The header fields and the text. A string field that is not given keeps the format's blank
// (Hudson: "* Blank *", time "00:00", date "00-00-00"; JAM: no subfield, the moment of the
// save); a value longer than the format's field is cut to it.
struct Message {
  MailKind kind = MailKind::kLocal;
  std::optional<std::string> subject;  // names the attached file when fileAttach is on
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::optional<std::string> date;  // "MM-DD-YY"
  std::optional<std::string> time;  // "HH:MM", possibly followed by more; five characters kept
  bool isPrivate = false;
  bool exportPending = false;  // Hudson: queue for the mail tosser; JAM: its type bit tells it
  bool local = true;           // the local attribute; always set by the engine
  bool fileAttach = false;
  FidoAddress orig{};
  FidoAddress dest{};
  MessageText text;
};

}  // namespace kivo
