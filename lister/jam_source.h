// The messages of a JAM base: the index (.JDX) gives the messages in number order, each
// record points at a header with its subfields in .JHR, and the header at its text in .JDT.
// The last-read file (.JLR) is not needed.
//
// An index record of two 0xFFFFFFFF words is a removed message and is skipped. A record that
// points outside .JHR or at bytes that are no header, subfields that overrun their header and
// a text that reaches past .JDT are warnings; the rest of the base is still read.
#pragma once

#include <string>
#include <vector>

#include "lister/base_file.h"
#include "lister/message_source.h"

namespace kivo::lister {

class JamSource final : public MessageSource {
 public:
  // `basePath` is DOS-style, without extension. Throws ListerError when .JHR, .JDX or .JDT
  // cannot be opened, or .JHR does not begin with a JAM base header.
  explicit JamSource(std::string basePath);

  std::string description() const override;
  bool spansBoards() const override { return false; }
  std::vector<ListedMessage> ReadHeaders() override;
  std::string ReadText(const ListedMessage& message) override;

 private:
  // Decodes the header at `offset` of `jhr` into `message`; false (with a warning) when the
  // bytes there are no header.
  bool DecodeHeader(std::vector<uint8_t>& jhr, uint64_t offset, size_t indexPosition,
                    ListedMessage& message);

  BaseFile headers_;
  BaseFile index_;
  BaseFile texts_;
};

// "YYYY-MM-DD HH:MM:SS" of a JAM time stamp (seconds since 1970 on the writer's clock).
std::string FormatJamTime(uint32_t seconds);

}  // namespace kivo::lister
