// The records of a Hudson message base, as byte images at their fixed offsets.
//
// One directory holds five files shared by boards 1 to 200: MSGINFO.BBS (one counters
// record), MSGHDR.BBS (one header per message, in the order written), MSGIDX.BBS and
// MSGTOIDX.BBS (one record per message, parallel to the headers) and MSGTXT.BBS (256-byte text
// blocks). ECHOMAIL.BBS and NETMAIL.BBS list, as 16-bit numbers, the header records that wait
// for the mail tosser. All integers are little-endian; strings are a length byte followed by
// their capacity in bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo::hudson {

inline constexpr int kBoardCount = 200;
// Characters in one text block; the block's first byte holds how many of them count.
inline constexpr size_t kTextPerBlock = 255;
inline constexpr size_t kNameCapacity = 35;
inline constexpr size_t kSubjectCapacity = 72;

// Message attribute bits (header offset 24).
namespace msgattr {
inline constexpr uint8_t kDeleted = 0x01;
inline constexpr uint8_t kUnmovedNetmail = 0x02;
inline constexpr uint8_t kNetmail = 0x04;
inline constexpr uint8_t kPrivate = 0x08;
inline constexpr uint8_t kReceived = 0x10;
inline constexpr uint8_t kUnmovedEchomail = 0x20;
inline constexpr uint8_t kLocal = 0x40;
}  // namespace msgattr

// Network attribute bits (header offset 25).
namespace netattr {
inline constexpr uint8_t kKillSent = 0x01;
inline constexpr uint8_t kSent = 0x02;
inline constexpr uint8_t kFileAttach = 0x04;
inline constexpr uint8_t kCrash = 0x08;
}  // namespace netattr

// MSGINFO.BBS: the base's counters.
class MsgInfoRecord : public RecordView {
 public:
  static constexpr size_t kSize = 406;
  using RecordView::RecordView;

  uint16_t lowMsg() const { return U16(0); }
  void setLowMsg(uint16_t v) { SetU16(0, v); }
  uint16_t highMsg() const { return U16(2); }
  void setHighMsg(uint16_t v) { SetU16(2, v); }
  uint16_t totalActive() const { return U16(4); }
  void setTotalActive(uint16_t v) { SetU16(4, v); }
  // Board 1 to 200.
  uint16_t activeOnBoard(int board) const { return U16(BoardOffset(board)); }
  void setActiveOnBoard(int board, uint16_t v) { SetU16(BoardOffset(board), v); }

 private:
  static size_t BoardOffset(int board) { return 4 + 2 * static_cast<size_t>(board); }
};

// MSGHDR.BBS: one message header.
class MsgHdrRecord : public RecordView {
 public:
  static constexpr size_t kSize = 187;
  using RecordView::RecordView;

  uint16_t msgNum() const { return U16(0); }
  void setMsgNum(uint16_t v) { SetU16(0, v); }
  uint16_t replyTo() const { return U16(2); }
  uint16_t seeAlso() const { return U16(4); }
  uint16_t timesRead() const { return U16(6); }
  uint16_t startBlock() const { return U16(8); }
  void setStartBlock(uint16_t v) { SetU16(8, v); }
  uint16_t numBlocks() const { return U16(10); }
  void setNumBlocks(uint16_t v) { SetU16(10, v); }
  int16_t destNet() const { return I16(12); }
  void setDestNet(int16_t v) { SetI16(12, v); }
  int16_t destNode() const { return I16(14); }
  void setDestNode(int16_t v) { SetI16(14, v); }
  int16_t origNet() const { return I16(16); }
  void setOrigNet(int16_t v) { SetI16(16, v); }
  int16_t origNode() const { return I16(18); }
  void setOrigNode(int16_t v) { SetI16(18, v); }
  uint8_t destZone() const { return U8(20); }
  void setDestZone(uint8_t v) { SetU8(20, v); }
  uint8_t origZone() const { return U8(21); }
  void setOrigZone(uint8_t v) { SetU8(21, v); }
  int16_t cost() const { return I16(22); }
  uint8_t msgAttr() const { return U8(24); }
  void setMsgAttr(uint8_t v) { SetU8(24, v); }
  uint8_t netAttr() const { return U8(25); }
  void setNetAttr(uint8_t v) { SetU8(25, v); }
  uint8_t board() const { return U8(26); }
  void setBoard(uint8_t v) { SetU8(26, v); }
  std::string postTime() const { return Str(27, 5); }
  void setPostTime(std::string_view v) { SetStr(27, 5, v); }
  std::string postDate() const { return Str(33, 8); }
  void setPostDate(std::string_view v) { SetStr(33, 8, v); }
  std::string whoTo() const { return Str(42, kNameCapacity); }
  void setWhoTo(std::string_view v) { SetStr(42, kNameCapacity, v); }
  std::string whoFrom() const { return Str(78, kNameCapacity); }
  void setWhoFrom(std::string_view v) { SetStr(78, kNameCapacity, v); }
  std::string subject() const { return Str(114, kSubjectCapacity); }
  void setSubject(std::string_view v) { SetStr(114, kSubjectCapacity, v); }
};
static_assert(114 + kSubjectCapacity + 1 == MsgHdrRecord::kSize);

// MSGIDX.BBS: message number and board of one header.
class MsgIdxRecord : public RecordView {
 public:
  static constexpr size_t kSize = 3;
  using RecordView::RecordView;

  uint16_t msgNum() const { return U16(0); }
  void setMsgNum(uint16_t v) { SetU16(0, v); }
  uint8_t board() const { return U8(2); }
  void setBoard(uint8_t v) { SetU8(2, v); }
};

// MSGTOIDX.BBS: the to-name of one header, exactly as the header holds it.
class MsgToIdxRecord : public RecordView {
 public:
  static constexpr size_t kSize = kNameCapacity + 1;
  using RecordView::RecordView;

  std::string whoTo() const { return Str(0, kNameCapacity); }
  void setWhoTo(std::string_view v) { SetStr(0, kNameCapacity, v); }
};
static_assert(MsgToIdxRecord::kSize == 36);

// MSGTXT.BBS: one text block, a length byte and 255 text bytes.
class TextBlock : public RecordView {
 public:
  static constexpr size_t kSize = 1 + kTextPerBlock;
  using RecordView::RecordView;

  uint8_t length() const { return U8(0); }
  void setLength(uint8_t v) { SetU8(0, v); }
};
static_assert(TextBlock::kSize == 256);

// ECHOMAIL.BBS and NETMAIL.BBS: 16-bit header record numbers.
inline constexpr size_t kExportEntrySize = 2;

}  // namespace kivo::hudson
