// A reader and consistency checker of a Hudson message base, written from the file layouts
// alone (it shares no code with the writer it is meant to check).
//
// ReadHudsonBase reads MSGINFO.BBS, MSGHDR.BBS, MSGTXT.BBS, MSGIDX.BBS, MSGTOIDX.BBS and the
// export lists ECHOMAIL.BBS and NETMAIL.BBS of one directory (file names matched without
// regard to case), decodes every record, reassembles each message's text from its blocks and
// lists every inconsistency it finds. It never changes a file and never throws: unreadable or
// malformed files become problems, and whatever could be decoded is still returned. An empty
// problem list means the base is consistent.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::readers {

// Message attribute bits (MSGHDR.BBS offset 24).
inline constexpr uint8_t kHudsonDeleted = 0x01;
inline constexpr uint8_t kHudsonUnmovedNetmail = 0x02;
inline constexpr uint8_t kHudsonNetmail = 0x04;
inline constexpr uint8_t kHudsonPrivate = 0x08;
inline constexpr uint8_t kHudsonReceived = 0x10;
inline constexpr uint8_t kHudsonUnmovedEchomail = 0x20;
inline constexpr uint8_t kHudsonLocal = 0x40;
// Network attribute bits (offset 25).
inline constexpr uint8_t kHudsonKillSent = 0x01;
inline constexpr uint8_t kHudsonSent = 0x02;
inline constexpr uint8_t kHudsonFileAttach = 0x04;
inline constexpr uint8_t kHudsonCrash = 0x08;

inline constexpr size_t kHudsonInfoSize = 406;
inline constexpr size_t kHudsonHeaderSize = 187;
inline constexpr size_t kHudsonTextBlockSize = 256;
inline constexpr size_t kHudsonIdxSize = 3;
inline constexpr size_t kHudsonToIdxSize = 36;

// What kind of inconsistency a problem is; tests look problems up by kind.
enum class HudsonCheck {
  kMissingFile,    // one of the five base files is missing or unreadable
  kInfoSize,       // MSGINFO.BBS is not exactly one 406-byte record
  kRecordSize,     // a file's size is not a multiple of its record size
  kRecordCounts,   // MSGHDR.BBS, MSGIDX.BBS and MSGTOIDX.BBS differ in record count
  kHighestNumber,  // MSGINFO's highest (or lowest) number disagrees with the headers
  kTotalActive,    // MSGINFO's active count disagrees with the headers
  kBoardCount,     // a per-board count disagrees with the headers
  kBoardRange,     // a header's board is outside 1..200
  kNumberOrder,    // message numbers are not strictly ascending in header order
  kTextChain,      // a text block run lies outside MSGTXT.BBS, overlaps another, or is malformed
  kIndex,          // an MSGIDX.BBS record disagrees with its header
  kToIndex,        // an MSGTOIDX.BBS record disagrees with its header
  kExportList,     // an ECHOMAIL.BBS / NETMAIL.BBS entry is out of range or lacks the attribute
};

struct HudsonProblem {
  HudsonCheck check;
  std::string detail;  // names the file, record and values involved
};

// One MSGHDR.BBS record, decoded, with its text.
struct HudsonMessage {
  uint32_t record = 0;  // 0-based position in MSGHDR.BBS
  uint16_t number = 0;
  uint16_t replyTo = 0;
  uint16_t nextReply = 0;
  uint16_t timesRead = 0;
  uint16_t startBlock = 0;
  uint16_t numBlocks = 0;
  int16_t destNet = 0;
  int16_t destNode = 0;
  int16_t origNet = 0;
  int16_t origNode = 0;
  uint8_t destZone = 0;
  uint8_t origZone = 0;
  int16_t cost = 0;
  uint8_t msgAttr = 0;
  uint8_t netAttr = 0;
  uint8_t board = 0;
  std::string time;  // "HH:MM"
  std::string date;  // "MM-DD-YY"
  std::string to;
  std::string from;
  std::string subject;
  // The text: the bytes of its blocks, each up to the block's length byte, concatenated.
  // Blocks outside MSGTXT.BBS contribute nothing (and are reported).
  std::string text;

  bool deleted() const { return (msgAttr & kHudsonDeleted) != 0; }
};

struct HudsonIndexRecord {
  uint16_t number = 0;
  uint8_t board = 0;
};

struct HudsonBase {
  std::filesystem::path directory;
  // MSGINFO.BBS
  uint16_t lowMsg = 0;
  uint16_t highMsg = 0;
  uint16_t totalActive = 0;
  std::array<uint16_t, 200> boardActive{};  // [0] is board 1

  std::vector<HudsonMessage> messages;   // in MSGHDR.BBS order
  std::vector<HudsonIndexRecord> index;  // MSGIDX.BBS
  std::vector<std::string> toIndex;      // MSGTOIDX.BBS
  uint32_t textBlocks = 0;               // whole blocks in MSGTXT.BBS
  std::vector<uint16_t> echomail;        // ECHOMAIL.BBS header record numbers
  std::vector<uint16_t> netmail;         // NETMAIL.BBS header record numbers
  bool hasEchomailList = false;
  bool hasNetmailList = false;

  std::vector<HudsonProblem> problems;

  bool consistent() const { return problems.empty(); }
  bool HasProblem(HudsonCheck check) const;
  // All problems, one per line, for test failure messages.
  std::string ProblemsText() const;
};

// Reads and checks the Hudson base in `directory`.
HudsonBase ReadHudsonBase(const std::filesystem::path& directory);

const char* HudsonCheckName(HudsonCheck check);

}  // namespace kivo::readers
