/*
 * Reads a Hudson base in two stages. The constructor opens both files, ReadHeaders turns the
 * fixed-size header records into ListedMessage values sorted by number, and ReadText later follows
 * the first block and block count kept in such a value to gather its text. Damage met on the way
 * becomes a warning, and what can still be read is returned.
 */
#include "lister/hudson_source.h"

#include <algorithm>
#include <utility>

#include "common/fido_address.h"
#include "msgbase/hudson_records.h"
#include "platform/dos_path.h"

namespace kivo::lister {

namespace {

using hudson::MsgHdrRecord;
using hudson::TextBlock;

// "zone:net/node" of a header address, or empty when all three are 0 (a local message).
std::string AddressOf(int zone, int16_t net, int16_t node) {
  if (zone == 0 && net == 0 && node == 0) return "";
  return FormatFidoAddress({static_cast<int16_t>(zone), net, node, 0});
}

// An empty directory resolves as the current one. When resolving fails the name is kept as given,
// so description() still has something to print.
std::string HostDirectory(const std::string& directory) {
  const HostPath host = ResolveDosPath(directory.empty() ? "." : directory);
  return host.error == 0 ? host.path : directory;
}

}  // namespace

// The first initializer moves the parameter away, so both paths are built from directory_. The
// class declares it ahead of the two files, and members are initialized in declaration order.
HudsonSource::HudsonSource(std::string directory, int board)
    : directory_(std::move(directory)),
      board_(board),
      headers_(BaseFile::Open(JoinDosPath(directory_, "MSGHDR.BBS"))),
      texts_(BaseFile::Open(JoinDosPath(directory_, "MSGTXT.BBS"))) {}

std::string HudsonSource::description() const {
  const std::string base = "the Hudson base in " + HostDirectory(directory_);
  return board_ == 0 ? base : "board " + std::to_string(board_) + " of " + base;
}

std::vector<ListedMessage> HudsonSource::ReadHeaders() {
  std::vector<uint8_t> bytes = headers_.ReadAll();
  // The division leaves out a partial record: 400 bytes hold 2 headers of 187 bytes, with 26 bytes
  // over.
  const size_t count = bytes.size() / MsgHdrRecord::kSize;
  if (const size_t rest = bytes.size() % MsgHdrRecord::kSize; rest != 0) {
    Warn(headers_.name() + ": the last " + std::to_string(rest) +
         " bytes are no whole 187-byte header (a message being written, or a damaged file); "
         "they are left out");
  }
  std::vector<ListedMessage> messages;
  for (size_t i = 0; i < count; ++i) {
    const MsgHdrRecord header(bytes.data() + i * MsgHdrRecord::kSize, MsgHdrRecord::kSize);
    if (board_ != 0 && header.board() != board_) continue;
    ListedMessage m;
    m.number = header.msgNum();
    m.board = header.board();
    m.from = header.whoFrom();
    m.to = header.whoTo();
    m.subject = header.subject();
    m.fromAddress = AddressOf(header.origZone(), header.origNet(), header.origNode());
    m.toAddress = AddressOf(header.destZone(), header.destNet(), header.destNode());
    m.date = header.postDate() + " " + header.postTime();
    m.attributes = HudsonAttributeNames(header.msgAttr(), header.netAttr());
    m.deleted = (header.msgAttr() & hudson::msgattr::kDeleted) != 0;
    if (header.replyTo() != 0)
      m.extraFields.push_back({"Reply to", std::to_string(header.replyTo())});
    if (header.seeAlso() != 0)
      m.extraFields.push_back({"See also", std::to_string(header.seeAlso())});
    m.textStart = header.startBlock();
    m.textLength = header.numBlocks();
    messages.push_back(std::move(m));
  }
  // Stable, so headers that share a number stay in file order.
  std::stable_sort(
      messages.begin(), messages.end(),
      [](const ListedMessage& a, const ListedMessage& b) { return a.number < b.number; });
  return messages;
}

std::string HudsonSource::ReadText(const ListedMessage& message) {
  const uint64_t fileBlocks = texts_.size() / TextBlock::kSize;
  // A start of 10 and a count of 3 give 13. If the file has 12 blocks, the warning names blocks 10
  // to 12 and the loop below gathers 10 and 11.
  const uint64_t last = message.textStart + message.textLength;  // one past the last block
  if (last > fileBlocks) {
    Warn(texts_.name() + ": message " + std::to_string(message.number) + " names text blocks " +
         std::to_string(message.textStart) + " to " + std::to_string(last - 1) +
         ", but the file holds only " + std::to_string(fileBlocks) + " blocks" +
         "; its text is shown as far as the file holds it");
  }
  std::vector<uint8_t> blocks =
      texts_.ReadAt(message.textStart * TextBlock::kSize,
                    static_cast<size_t>(message.textLength) * TextBlock::kSize);
  std::string text;
  for (size_t at = 0; at + TextBlock::kSize <= blocks.size(); at += TextBlock::kSize) {
    const TextBlock block(blocks.data() + at, TextBlock::kSize);
    // Capped, because a damaged length would otherwise pull in bytes of the next block. The + 1
    // below steps over the byte in front of the text.
    const size_t length = std::min<size_t>(block.length(), hudson::kTextPerBlock);
    text.append(reinterpret_cast<const char*>(blocks.data() + at + 1), length);
  }
  return text;
}

}  // namespace kivo::lister
