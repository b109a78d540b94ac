// The messages of a Hudson base: one board, or every board together.
//
// Only MSGHDR.BBS (the headers) and MSGTXT.BBS (the text blocks) are read; the counters and
// indexes, which a reader does not need, are left alone, so a base whose MSGINFO.BBS is off
// still lists. Headers are listed in ascending message number order (the order of MSGHDR.BBS
// in a sound base).
#pragma once

#include <string>
#include <vector>

#include "lister/base_file.h"
#include "lister/message_source.h"

namespace kivo::lister {

class HudsonSource final : public MessageSource {
 public:
  // `directory` is DOS-style (empty: the current directory); `board` 1 to 200, or 0 for
  // every board. Throws ListerError when MSGHDR.BBS or MSGTXT.BBS cannot be opened.
  HudsonSource(std::string directory, int board);

  std::string description() const override;
  bool spansBoards() const override { return board_ == 0; }
  std::vector<ListedMessage> ReadHeaders() override;
  std::string ReadText(const ListedMessage& message) override;

 private:
  std::string directory_;
  int board_;
  BaseFile headers_;
  BaseFile texts_;
};

}  // namespace kivo::lister
