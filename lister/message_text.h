// The lines of a message text as the lister shows them.
//
// A carriage return (13) ends a line; a line feed right after it is ignored, and a line feed
// alone also ends a line (texts written by Linux tools). A last line without a line end is
// kept. A control line is one that begins with character 1 (a kludge: MSGID, PID, INTL, ...)
// or with "SEEN-BY:": such lines are shown only when asked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo::lister {

struct TextLine {
  std::string text;  // without its line end; a control line keeps its character 1
  bool control = false;
  bool operator==(const TextLine&) const = default;
};

std::vector<TextLine> SplitMessageText(std::string_view text);

// Whether a line is a control line (see above).
bool IsControlLine(std::string_view line);

}  // namespace kivo::lister
