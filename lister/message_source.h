// A message area opened for reading: a Hudson board (or every board of a Hudson base) or a
// JAM base.
//
// The constructor of an implementation opens the files it needs and throws ListerError when
// one cannot be opened or is not of the format. ReadHeaders and ReadText read what they can:
// damage that leaves the rest readable (a half-written last record, a text that reaches past
// its file, an index entry that points nowhere) becomes a warning naming the file, the
// message and the fault, and the reading goes on. A read error of a file throws ListerError.
// Nothing is ever written, locked or created.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lister/listed_message.h"

namespace kivo::lister {

class MessageSource {
 public:
  MessageSource() = default;
  virtual ~MessageSource() = default;
  MessageSource(const MessageSource&) = delete;
  MessageSource& operator=(const MessageSource&) = delete;

  // What the area is, for the list's title: "board 1 of the Hudson base in /srv/bbs/msgbase".
  virtual std::string description() const = 0;
  // True when the messages of several boards are listed together (the list gets a board
  // column).
  virtual bool spansBoards() const = 0;
  // Every message of the area, deleted ones included, in ascending number order.
  virtual std::vector<ListedMessage> ReadHeaders() = 0;
  // The text of a message of ReadHeaders, its bytes as stored.
  virtual std::string ReadText(const ListedMessage& message) = 0;

  const std::vector<std::string>& warnings() const { return warnings_; }

 protected:
  void Warn(std::string warning) { warnings_.push_back(std::move(warning)); }

 private:
  std::vector<std::string> warnings_;
};

}  // namespace kivo::lister
