/*
 * Prints messages, either as a table with one row each or singly in full. Cells and labels are
 * padded while the text is still code page 437, where a character is one byte, and only then does
 * Displayed convert the line to UTF-8 or, in raw mode, leave it alone. Padding after the
 * conversion would misalign the columns, since UTF-8 spends several bytes on a character outside
 * ASCII.
 */
#include "lister/lister_output.h"

#include <algorithm>

#include "lister/message_text.h"
#include "platform/cp437.h"

namespace kivo::lister {

namespace {

constexpr const char* kGap = "  ";

std::string JoinBrief(const std::vector<AttributeName>& names) {
  std::string text;
  for (const AttributeName& name : names) {
    if (!text.empty()) text += ' ';
    text += name.brief;
  }
  return text;
}

std::string JoinWords(const std::vector<AttributeName>& names) {
  std::string text;
  for (const AttributeName& name : names) {
    if (!text.empty()) text += ' ';
    text += name.word;
  }
  return text;
}

std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The columns of the list, each cell in code page 437.
struct Column {
  std::string title;
  bool rightAligned = false;
  std::vector<std::string> cells;
  size_t width() const {
    size_t w = title.size();
    for (const std::string& cell : cells) w = std::max(w, cell.size());
    return w;
  }
};

// A left-aligned last column is not padded, since nothing after it has to line up.
std::string Cell(const Column& column, const std::string& text, bool last) {
  if (column.rightAligned) return PadLeft(text, column.width());
  return last ? text : PadRight(text, column.width());
}

// A control line for the output: its character 1 as "^A".
std::string ControlLineText(const std::string& line) {
  // Only the first byte is replaced; lines without it, such as SEEN-BY, pass unchanged.
  return !line.empty() && line[0] == '\x01' ? "^A" + line.substr(1) : line;
}

std::string NameWithAddress(const std::string& name, const std::string& address) {
  return address.empty() ? name : name + " (" + address + ")";
}

}  // namespace

std::string Displayed(std::string_view text, const OutputStyle& style) {
  if (style.raw) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\t') {
      out += c;
    } else {
      // The cast gives bytes from 0x80 up their own value where char is signed: 0x81 becomes 129,
      // not -127.
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
  }
  return out;
}

void WriteList(std::ostream& out, const std::string& title,
               const std::vector<ListedMessage>& messages, bool withBoards,
               const OutputStyle& style) {
  out << Displayed(title, style) << ": " << messages.size()
      << (messages.size() == 1 ? " message" : " messages") << "\n";
  std::vector<Column> columns = {{"Num", true, {}}};
  if (withBoards) columns.push_back({"Board", true, {}});
  for (const char* name : {"From", "To", "Subject", "Date", "Attributes"}) {
    columns.push_back({name, false, {}});
  }
  for (const ListedMessage& m : messages) {
    // c must visit the columns in the order they were added above: Attributes is column 5 without
    // boards and 6 with them. Each message adds one cell to every column, so cells[row] below
    // exists for each row.
    size_t c = 0;
    columns[c++].cells.push_back(std::to_string(m.number));
    if (withBoards) columns[c++].cells.push_back(std::to_string(m.board));
    for (const std::string* field : {&m.from, &m.to, &m.subject, &m.date}) {
      columns[c++].cells.push_back(*field);
    }
    columns[c].cells.push_back(JoinBrief(m.attributes));
  }
  // cellOf picks the cell out of a column, so the heading and the rows share one layout. Blanks
  // left at the end, as when a message has no attributes, are cut off before the line is
  // converted.
  auto writeRow = [&](auto cellOf) {
    std::string line;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) line += kGap;
      line += Cell(columns[c], cellOf(columns[c]), c + 1 == columns.size());
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << Displayed(line, style) << "\n";
  };
  writeRow([](const Column& column) { return column.title; });
  for (size_t row = 0; row < messages.size(); ++row) {
    writeRow([row](const Column& column) { return column.cells[row]; });
  }
}

void WriteMessage(std::ostream& out, const ListedMessage& m, std::string_view text, bool withBoard,
                  const OutputStyle& style) {
  out << "Message " << m.number;
  if (withBoard) out << ", board " << m.board;
  out << "\n";
  // Labels fill 12 characters: "From:" gets 7 blanks, and "Attributes:", the longest of the fixed
  // labels, gets 1.
  auto field = [&](const std::string& label, const std::string& value) {
    out << PadRight(label + ":", 12) << Displayed(value, style) << "\n";
  };
  field("From", NameWithAddress(m.from, m.fromAddress));
  field("To", NameWithAddress(m.to, m.toAddress));
  field("Subject", m.subject);
  field("Date", m.date);
  field("Attributes", JoinWords(m.attributes));
  for (const auto& [label, value] : m.extraFields) field(label, value);
  out << "\n";
  // These lines were stored outside the text; control lines within it are filtered in the loop
  // below, so --kludges governs both kinds.
  if (style.kludges) {
    for (const std::string& line : m.controlLines) {
      out << Displayed(ControlLineText(line), style) << "\n";
    }
  }
  for (const TextLine& line : SplitMessageText(text)) {
    if (line.control && !style.kludges) continue;
    out << Displayed(ControlLineText(line.text), style) << "\n";
  }
}

}  // namespace kivo::lister
