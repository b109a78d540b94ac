// The records of a JAM message base, as byte images at their fixed offsets.
//
// A base is four files sharing one path: ".JHR" (the 1024-byte base header, then one message
// header with its subfields per message), ".JDT" (the texts), ".JDX" (one 8-byte index record
// per message, in message number order) and ".JLR" (last-read records, not used here). All
// integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/record_view.h"

namespace kivo::jam {

inline constexpr uint8_t kSignature[4] = {'J', 'A', 'M', 0};
inline constexpr uint32_t kNoCrc = 0xFFFFFFFFu;

// Message attribute bits.
namespace attr {
inline constexpr uint32_t kLocal = 0x00000001;
inline constexpr uint32_t kPrivate = 0x00000004;
inline constexpr uint32_t kSent = 0x00000010;
inline constexpr uint32_t kFileRequest = 0x00001000;
inline constexpr uint32_t kFileAttach = 0x00002000;
inline constexpr uint32_t kTypeLocal = 0x00800000;
inline constexpr uint32_t kTypeEcho = 0x01000000;
inline constexpr uint32_t kTypeNet = 0x02000000;
inline constexpr uint32_t kDeleted = 0x80000000;
}  // namespace attr

// Subfield numbers.
namespace subfield {
inline constexpr uint16_t kOAddress = 0;
inline constexpr uint16_t kDAddress = 1;
inline constexpr uint16_t kSenderName = 2;
inline constexpr uint16_t kReceiverName = 3;
inline constexpr uint16_t kMsgId = 4;
inline constexpr uint16_t kReplyId = 5;
inline constexpr uint16_t kSubject = 6;
inline constexpr uint16_t kPid = 7;
inline constexpr uint16_t kFileRequest = 11;
inline constexpr uint16_t kFtsKludge = 2000;
inline constexpr uint16_t kPath2d = 2002;
}  // namespace subfield

// The first 1024 bytes of ".JHR".
class BaseHeader : public RecordView {
 public:
  static constexpr size_t kSize = 1024;
  using RecordView::RecordView;

  bool hasSignature() const {
    return U8(0) == kSignature[0] && U8(1) == kSignature[1] && U8(2) == kSignature[2] &&
           U8(3) == kSignature[3];
  }
  uint32_t dateCreated() const { return U32(4); }
  uint32_t modCounter() const { return U32(8); }
  void setModCounter(uint32_t v) { SetU32(8, v); }
  uint32_t activeMsgs() const { return U32(12); }
  void setActiveMsgs(uint32_t v) { SetU32(12, v); }
  uint32_t passwordCrc() const { return U32(16); }
  uint32_t baseMsgNum() const { return U32(20); }
};

// The fixed part of one message header; its subfields follow it in ".JHR".
class MessageHeader : public RecordView {
 public:
  static constexpr size_t kSize = 76;
  using RecordView::RecordView;

  bool hasSignature() const {
    return U8(0) == kSignature[0] && U8(1) == kSignature[1] && U8(2) == kSignature[2] &&
           U8(3) == kSignature[3];
  }
  void setSignature() {
    for (size_t i = 0; i < 4; ++i) SetU8(i, kSignature[i]);
  }
  uint16_t revision() const { return U16(4); }
  void setRevision(uint16_t v) { SetU16(4, v); }
  uint32_t subfieldLen() const { return U32(8); }
  void setSubfieldLen(uint32_t v) { SetU32(8, v); }
  uint32_t timesRead() const { return U32(12); }
  uint32_t msgIdCrc() const { return U32(16); }
  void setMsgIdCrc(uint32_t v) { SetU32(16, v); }
  uint32_t replyCrc() const { return U32(20); }
  void setReplyCrc(uint32_t v) { SetU32(20, v); }
  uint32_t replyTo() const { return U32(24); }
  uint32_t reply1st() const { return U32(28); }
  uint32_t replyNext() const { return U32(32); }
  uint32_t dateWritten() const { return U32(36); }
  void setDateWritten(uint32_t v) { SetU32(36, v); }
  uint32_t dateReceived() const { return U32(40); }
  uint32_t dateProcessed() const { return U32(44); }
  void setDateProcessed(uint32_t v) { SetU32(44, v); }
  uint32_t messageNumber() const { return U32(48); }
  void setMessageNumber(uint32_t v) { SetU32(48, v); }
  uint32_t attribute() const { return U32(52); }
  void setAttribute(uint32_t v) { SetU32(52, v); }
  uint32_t attribute2() const { return U32(56); }
  uint32_t textOffset() const { return U32(60); }
  void setTextOffset(uint32_t v) { SetU32(60, v); }
  uint32_t textLen() const { return U32(64); }
  void setTextLen(uint32_t v) { SetU32(64, v); }
  uint32_t passwordCrc() const { return U32(68); }
  void setPasswordCrc(uint32_t v) { SetU32(68, v); }
  uint32_t cost() const { return U32(72); }
};

// The head of one subfield; its data bytes follow it.
class SubfieldHead : public RecordView {
 public:
  static constexpr size_t kSize = 8;
  using RecordView::RecordView;

  uint16_t id() const { return U16(0); }
  void setId(uint16_t v) { SetU16(0, v); }
  uint32_t dataLen() const { return U32(4); }
  void setDataLen(uint32_t v) { SetU32(4, v); }
};

// One record of ".JDX".
class IndexRecord : public RecordView {
 public:
  static constexpr size_t kSize = 8;
  using RecordView::RecordView;

  uint32_t userCrc() const { return U32(0); }
  void setUserCrc(uint32_t v) { SetU32(0, v); }
  uint32_t headerOffset() const { return U32(4); }
  void setHeaderOffset(uint32_t v) { SetU32(4, v); }
};

}  // namespace kivo::jam
