// What the lister prints: the one-line-a-message list of an area and the full view of a
// message.
//
// Names, subjects and texts are code page 437 bytes. By default they are printed as UTF-8,
// with every byte shown as the PC screen shows it (control codes as their glyphs, so no
// escape sequence of a message reaches the terminal), tabs kept; in raw mode they are printed
// as stored. Control lines are printed with their character 1 as "^A".
//
// The list:
//   board 1 of the Hudson base in /srv/bbs/msgbase: 2 messages
//   Num  From          To        Subject         Date            Attributes
//     1  Mike Harbour  Jane Doe  Welcome         12-05-26 10:00  Pvt Loc
// Each column is as wide as its widest entry, nothing is cut; a list of several boards has a
// "Board" column after the number.
//
// The full view: "Message N" (", board B" for Hudson), the header fields "From:", "To:",
// "Subject:", "Date:", "Attributes:" and any further fields of the format, an empty line,
// then the text: the control lines the format keeps apart (JAM's subfields) first, then the
// lines of the text; control lines only with `kludges`.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lister/listed_message.h"

namespace kivo::lister {

struct OutputStyle {
  bool raw = false;      // code page 437 as stored instead of UTF-8
  bool kludges = false;  // show control lines
};

// A code page 437 text for the output.
std::string Displayed(std::string_view text, const OutputStyle& style);

void WriteList(std::ostream& out, const std::string& title,
               const std::vector<ListedMessage>& messages, bool withBoards,
               const OutputStyle& style);

void WriteMessage(std::ostream& out, const ListedMessage& message, std::string_view text,
                  bool withBoard, const OutputStyle& style);

}  // namespace kivo::lister
