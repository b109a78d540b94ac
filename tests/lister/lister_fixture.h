// Helpers of the lister's tests: running kivomsg in process, and reading its list and its
// full views back into fields.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kivo::test {

struct ListerRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// RunLister with `args`, standard output and standard error captured.
ListerRun RunKivomsg(const std::vector<std::string>& args);

// The title line and the rows of a list, each row a map from column title to its trimmed
// cell (the columns are found by their titles in the header line).
struct ListedRows {
  std::string title;
  std::vector<std::map<std::string, std::string>> rows;
};
ListedRows ParseList(const std::string& out);

// One message of the full view: its first line, the header fields by label (without the
// colon) and the lines of its body.
struct ShownMessage {
  std::string headline;
  std::map<std::string, std::string> fields;
  std::vector<std::string> body;
};
std::vector<ShownMessage> ParseShown(const std::string& out);

// The lines of a text split at CR, as the bases store them; a last piece without CR is kept.
std::vector<std::string> CrLines(const std::string& text);

}  // namespace kivo::test
