// A message as the lister shows it, whatever the format it was read from.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lister/attribute_names.h"

namespace kivo::lister {

struct ListedMessage {
  uint32_t number = 0;
  int board = 0;  // Hudson: the header's board; JAM: 0
  // Code page 437 bytes, as stored.
  std::string from;
  std::string to;
  std::string subject;
  // "zone:net/node[.point]", or empty when the header carries no address.
  std::string fromAddress;
  std::string toAddress;
  // Hudson: "MM-DD-YY HH:MM" as the header stores it; JAM: "YYYY-MM-DD HH:MM:SS" of the date
  // written (the local clock of the writer, no time zone).
  std::string date;
  std::vector<AttributeName> attributes;
  bool deleted = false;
  // Further header fields of the format, label and value: "Files", "Request", "Reply to".
  std::vector<std::pair<std::string, std::string>> extraFields;
  // Control information the format keeps outside the text (the subfields of JAM), as the
  // lines a FidoNet packet carries it: "\x01MSGID: ...", "\x01PID: ...", "SEEN-BY: ...".
  std::vector<std::string> controlLines;
  // Where the source finds the text (Hudson: first block and block count; JAM: offset and
  // length in .JDT).
  uint64_t textStart = 0;
  uint64_t textLength = 0;
};

}  // namespace kivo::lister
