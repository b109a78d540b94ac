/*
 * Runs the lister inside the test process and turns its printed text back into fields. The
 * captured output of RunKivomsg is what ParseList and ParseShown take; both split it into lines
 * first and then go by layout alone, the one by the column positions of the header line, the other
 * by empty lines. CrLines stands apart and works on message text with CR line ends. The helpers
 * share no state.
 */
#include "tests/lister/lister_fixture.h"

#include <sstream>

#include "lister/lister.h"

namespace kivo::test {

namespace {

// Empty lines inside the text are kept, which ParseShown relies on; a final newline adds no extra
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // For a blank cell, substr from npos would throw.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ListerRun RunKivomsg(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  ListerRun run;
  run.exitCode = lister::RunLister(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

ListedRows ParseList(const std::string& out) {
  ListedRows list;
  const std::vector<std::string> lines = Lines(out);
  if (lines.size() < 2) return list;
  list.title = lines[0];
  const std::string& header = lines[1];
  std::vector<std::pair<std::string, size_t>> columns;
  // A title is a run of non-spaces, so one with a space in it would count as two columns. "Num
  // From  To" gives the starts 0, 5 and 11.
  for (size_t pos = header.find_first_not_of(' '); pos != std::string::npos;) {
    const size_t end = header.find(' ', pos);
    columns.push_back({header.substr(pos, end - pos), pos});
    pos = end == std::string::npos ? end : header.find_first_not_of(' ', end);
  }
  // A right-aligned first column begins at the line's start.
  if (!columns.empty()) columns[0].second = 0;
  for (size_t i = 2; i < lines.size(); ++i) {
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < columns.size(); ++c) {
      const size_t start = columns[c].second;
      const size_t end = c + 1 < columns.size() ? columns[c + 1].second : std::string::npos;
      // A row that ends before a column still gets that key, with an empty cell. With starts 0 and
      // 5, "  1  Kivo" is cut into "  1  " and "Kivo", and Num becomes "1".
      row[columns[c].first] =
          start < lines[i].size()
              ? Trimmed(lines[i].substr(start,
                                        end == std::string::npos ? std::string::npos : end - start))
              : "";
    }
    list.rows.push_back(row);
  }
  return list;
}

std::vector<ShownMessage> ParseShown(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  std::vector<size_t> starts;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The empty line before it is required, so a body line that begins with "Message " right below
    // other text starts no new message.
    if (lines[i].starts_with("Message ") && (i == 0 || lines[i - 1].empty())) starts.push_back(i);
  }
  std::vector<ShownMessage> messages;
  for (size_t k = 0; k < starts.size(); ++k) {
    // The next message is preceded by one empty line of separation.
    const size_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : lines.size();
    ShownMessage m;
    m.headline = lines[starts[k]];
    size_t i = starts[k] + 1;
    for (; i < end && !lines[i].empty(); ++i) {
      // Only the first colon divides label from value, so a time such as 10:00 stays whole.
      const size_t colon = lines[i].find(':');
      m.fields[lines[i].substr(0, colon)] = Trimmed(lines[i].substr(colon + 1));
    }
    // The first step passes the empty line between header and body.
    for (++i; i < end; ++i) m.body.push_back(lines[i]);
    messages.push_back(m);
  }
  return messages;
}

std::vector<std::string> CrLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\rb" gives "a", "" and "b"; "a\r" gives only "a", and an empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace kivo::test
