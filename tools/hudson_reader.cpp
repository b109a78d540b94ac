/*
 * Loads a Hudson message base into a HudsonBase and notes each inconsistency it finds instead of
 * stopping at the first, so a damaged base is still read as far as possible. ReadHudsonBase
 * decodes the headers, counters and index records first, and then the cross-checks compare them
 * with one another. All steps work on the same HudsonBase and report through one Checker, which
 * appends to its problem list. The order matters: counters, texts, indexes and export lists are
 * judged against the decoded headers, so these must be loaded before any check runs.
 */
#include "tools/hudson_reader.h"

#include <algorithm>
#include <optional>

#include "common/le_bytes.h"
#include "tools/reader_files.h"

namespace kivo::readers {
namespace {

using Bytes = std::vector<uint8_t>;

// A stored string of capacity `cap` at `p`; a length byte above `cap` is clamped.
std::string Stored(const uint8_t* p, size_t cap) {
  // The clamp keeps a damaged length byte from reading into the next field: with capacity 5, a
  // stored length of 9 yields 5 characters.
  size_t len = std::min<size_t>(p[0], cap);
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

// Collects problems for one base. It holds only a reference, so the base must outlive it. Required
// and Records both report a fault and still return something the caller can go on with.
class Checker {
 public:
  explicit Checker(HudsonBase& base) : base_(base) {}

  void Add(HudsonCheck check, std::string detail) {
    base_.problems.push_back({check, std::move(detail)});
  }

  // Reads one of the five base files; a missing or unreadable one is a problem.
  std::optional<Bytes> Required(const std::string& name) {
    auto file = FindFileNoCase(base_.directory, name);
    if (!file) {
      Add(HudsonCheck::kMissingFile, name + " is missing");
      return std::nullopt;
    }
    auto bytes = ReadWholeFile(*file);
    // The empty result is returned as it is, so callers treat an unreadable file just like a
    // missing one.
    if (!bytes) Add(HudsonCheck::kMissingFile, name + " cannot be read");
    return bytes;
  }

  // The whole number of records in `bytes`; a partial record at the end is a problem.
  size_t Records(const std::string& name, const Bytes& bytes, size_t recordSize) {
    if (bytes.size() % recordSize != 0) {
      Add(HudsonCheck::kRecordSize, name + " is " + std::to_string(bytes.size()) +
                                        " bytes, not a multiple of " + std::to_string(recordSize));
    }
    // Integer division drops the partial tail: 5 bytes of 2-byte records give 2 records, and the
    // last byte is never decoded.
    return bytes.size() / recordSize;
  }

 private:
  HudsonBase& base_;
};

// Decodes one header from fixed offsets, so `p` must point at a whole record. Each string field
// takes its capacity plus one length byte: the time at 27 with capacity 5 ends before the date at
// 33, which with capacity 8 ends before the addressee at 42. `record` is the position in the file,
// by which the indexes and export lists refer to a message.
HudsonMessage DecodeHeader(const uint8_t* p, uint32_t record) {
  HudsonMessage m;
  m.record = record;
  m.number = LoadU16(p + 0);
  m.replyTo = LoadU16(p + 2);
  m.nextReply = LoadU16(p + 4);
  m.timesRead = LoadU16(p + 6);
  m.startBlock = LoadU16(p + 8);
  m.numBlocks = LoadU16(p + 10);
  m.destNet = LoadI16(p + 12);
  m.destNode = LoadI16(p + 14);
  m.origNet = LoadI16(p + 16);
  m.origNode = LoadI16(p + 18);
  m.destZone = p[20];
  m.origZone = p[21];
  m.cost = LoadI16(p + 22);
  m.msgAttr = p[24];
  m.netAttr = p[25];
  m.board = p[26];
  m.time = Stored(p + 27, 5);
  m.date = Stored(p + 33, 8);
  m.to = Stored(p + 42, 35);
  m.from = Stored(p + 78, 35);
  m.subject = Stored(p + 114, 72);
  return m;
}

// Names a header by position as well as number, because in a damaged base several headers may
// carry the same number.
std::string Rec(const HudsonMessage& m) {
  return "header " + std::to_string(m.record) + " (message " + std::to_string(m.number) + ")";
}

// Recounts the messages from the headers and compares the results with the MSGINFO.BBS counters,
// which must have been loaded before.
void CheckCounters(HudsonBase& base, Checker& check) {
  uint16_t active = 0;
  std::array<uint16_t, 200> perBoard{};
  uint16_t highest = 0;
  std::optional<uint16_t> lowestActive;
  for (const HudsonMessage& m : base.messages) {
    // Taken before deleted messages are skipped, so a deleted message still counts towards the
    // highest number. The board range is likewise checked for deleted messages.
    highest = std::max(highest, m.number);
    if (m.board < 1 || m.board > 200) {
      check.Add(HudsonCheck::kBoardRange, Rec(m) + " is on board " + std::to_string(m.board));
    }
    if (m.deleted()) continue;
    ++active;
    // A message on an impossible board still counts in the total, but it must not index the array.
    // Board 1 is slot 0 and board 200 is slot 199.
    if (m.board >= 1 && m.board <= 200) ++perBoard[m.board - 1];
    if (!lowestActive || m.number < *lowestActive) lowestActive = m.number;
  }
  // With no headers there is no highest number to compare, so whatever MSGINFO.BBS holds is
  // accepted.
  if (!base.messages.empty() && base.highMsg != highest) {
    check.Add(HudsonCheck::kHighestNumber, "MSGINFO.BBS highest number " +
                                               std::to_string(base.highMsg) +
                                               ", headers' highest " + std::to_string(highest));
  }
  // Only a lowest number that is too high is a problem. If the lowest active message is 3, a
  // stored 1 passes and a stored 5 is reported.
  if (lowestActive && base.lowMsg > *lowestActive) {
    check.Add(HudsonCheck::kHighestNumber,
              "MSGINFO.BBS lowest number " + std::to_string(base.lowMsg) +
                  " above the lowest active message " + std::to_string(*lowestActive));
  }
  if (base.totalActive != active) {
    check.Add(HudsonCheck::kTotalActive, "MSGINFO.BBS counts " + std::to_string(base.totalActive) +
                                             " active messages, headers hold " +
                                             std::to_string(active));
  }
  for (size_t b = 0; b < perBoard.size(); ++b) {
    if (base.boardActive[b] != perBoard[b]) {
      check.Add(HudsonCheck::kBoardCount, "board " + std::to_string(b + 1) +
                                              ": MSGINFO.BBS counts " +
                                              std::to_string(base.boardActive[b]) +
                                              ", headers hold " + std::to_string(perBoard[b]));
    }
  }
  // Numbers must rise strictly, but gaps are allowed: in 4, 6, 6 only the third header is
  // reported.
  for (size_t i = 1; i < base.messages.size(); ++i) {
    if (base.messages[i].number <= base.messages[i - 1].number) {
      check.Add(HudsonCheck::kNumberOrder, Rec(base.messages[i]) + " follows message " +
                                               std::to_string(base.messages[i - 1].number));
    }
  }
}

// Reassembles each message's text and checks that the block runs lie inside MSGTXT.BBS, do
// not overlap, and are full except for the last block.
void ReadTexts(HudsonBase& base, const Bytes& txt, Checker& check) {
  // A message's blocks from `start` up to but not including `end`; `message` is its position in
  // base.messages.
  struct Run {
    uint32_t start, end;
    size_t message;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < base.messages.size(); ++i) {
    HudsonMessage& m = base.messages[i];
    // Widened to 32 bits so that the sum cannot wrap: start 65000 with 1000 blocks ends at 66000.
    uint32_t start = m.startBlock;
    uint32_t end = start + m.numBlocks;
    if (end > base.textBlocks) {
      check.Add(HudsonCheck::kTextChain, Rec(m) + ": blocks " + std::to_string(start) + ".." +
                                             std::to_string(end) + " reach past MSGTXT.BBS's " +
                                             std::to_string(base.textBlocks) + " blocks");
    }
    // A run that reaches past the file has been reported above. The second bound still collects
    // those blocks that exist and keeps the read inside `txt`.
    for (uint32_t b = start; b < end && b < base.textBlocks; ++b) {
      const uint8_t* block = txt.data() + static_cast<size_t>(b) * kHudsonTextBlockSize;
      uint8_t len = block[0];
      // Every block but the last must be full: 600 characters starting at block 10 fill blocks 10
      // and 11 with 255 each and leave 90 in block 12.
      if (b + 1 < end && len != 255) {
        check.Add(HudsonCheck::kTextChain, Rec(m) + ": block " + std::to_string(b) + " holds " +
                                               std::to_string(len) + " bytes before the last");
      }
      m.text.append(reinterpret_cast<const char*>(block + 1), len);
    }
    // Messages without text own no blocks. An empty run would be reported as an overlap if its
    // start fell inside another message's run.
    if (m.numBlocks > 0) runs.push_back({start, end, i});
  }
  // Once the runs are sorted by start, comparing neighbours is enough to detect whether the base
  // has an overlap. Runs that merely touch, such as 3..5 and 5..7, are fine because the end is
  // exclusive.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
  for (size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].start < runs[i - 1].end) {
      check.Add(HudsonCheck::kTextChain, Rec(base.messages[runs[i].message]) +
                                             ": text blocks overlap those of " +
                                             Rec(base.messages[runs[i - 1].message]));
    }
  }
}

// Compares both index files with the headers by position: record i of each belongs to header i.
// The loops stop at the shorter list, since differing record counts are reported by
// ReadHudsonBase.
void CheckIndexes(HudsonBase& base, Checker& check) {
  for (size_t i = 0; i < std::min(base.messages.size(), base.index.size()); ++i) {
    const HudsonMessage& m = base.messages[i];
    const HudsonIndexRecord& idx = base.index[i];
    // A deleted message's index record may carry the number 0xFFFF.
    bool numberOk = idx.number == m.number || (m.deleted() && idx.number == 0xFFFF);
    if (!numberOk || idx.board != m.board) {
      check.Add(HudsonCheck::kIndex, "MSGIDX.BBS record " + std::to_string(i) + " holds message " +
                                         std::to_string(idx.number) + " on board " +
                                         std::to_string(idx.board) + ", " + Rec(m) +
                                         " is on board " + std::to_string(m.board));
    }
  }
  for (size_t i = 0; i < std::min(base.messages.size(), base.toIndex.size()); ++i) {
    const HudsonMessage& m = base.messages[i];
    const std::string& to = base.toIndex[i];
    // A deleted message may keep its addressee in the index or carry this marker; an active one
    // must match its header exactly.
    if (to != m.to && !(m.deleted() && to == "* Deleted *")) {
      check.Add(HudsonCheck::kToIndex, "MSGTOIDX.BBS record " + std::to_string(i) + " holds \"" +
                                           to + "\", " + Rec(m) + " is to \"" + m.to + "\"");
    }
  }
}

// Reads one export list, whose entries are 16-bit header positions, not message numbers. The file
// is optional: when it is absent, nothing is reported and its flag is not set.
void ReadExportList(HudsonBase& base, const std::string& name, bool echomail, Checker& check) {
  auto file = FindFileNoCase(base.directory, name);
  if (!file) return;
  auto bytes = ReadWholeFile(*file);
  if (!bytes) {
    check.Add(HudsonCheck::kExportList, name + " cannot be read");
    return;
  }
  (echomail ? base.hasEchomailList : base.hasNetmailList) = true;
  size_t count = check.Records(name, *bytes, 2);
  std::vector<uint16_t>& list = echomail ? base.echomail : base.netmail;
  for (size_t i = 0; i < count; ++i) list.push_back(LoadU16(bytes->data() + 2 * i));
  for (size_t i = 0; i < list.size(); ++i) {
    uint16_t record = list[i];
    std::string where =
        name + " entry " + std::to_string(i) + " (header " + std::to_string(record) + ")";
    // Must come before the header is looked up, as a stale entry would otherwise index past the
    // messages. The entry stays in the list all the same.
    if (record >= base.messages.size()) {
      check.Add(HudsonCheck::kExportList,
                where + " is past the " + std::to_string(base.messages.size()) + " headers");
      continue;
    }
    const HudsonMessage& m = base.messages[record];
    if (echomail) {
      if (!(m.msgAttr & kHudsonUnmovedEchomail) || (m.msgAttr & kHudsonNetmail)) {
        check.Add(HudsonCheck::kExportList, where +
                                                " is not unmoved outgoing echomail (attributes " +
                                                std::to_string(m.msgAttr) + ")");
      }
    } else if ((m.msgAttr & (kHudsonNetmail | kHudsonUnmovedNetmail)) !=
               (kHudsonNetmail | kHudsonUnmovedNetmail)) {
      // Reached when either of the two bits is missing, since the masked attributes are compared
      // with both bits together.
      check.Add(HudsonCheck::kExportList, where + " is not unmoved outgoing netmail (attributes " +
                                              std::to_string(m.msgAttr) + ")");
    }
  }
}

}  // namespace

HudsonBase ReadHudsonBase(const std::filesystem::path& directory) {
  HudsonBase base;
  base.directory = directory;
  Checker check(base);

  // All five files are fetched before any is decoded, so one call reports each one that is
  // missing.
  auto info = check.Required("MSGINFO.BBS");
  auto hdr = check.Required("MSGHDR.BBS");
  auto txt = check.Required("MSGTXT.BBS");
  auto idx = check.Required("MSGIDX.BBS");
  auto toidx = check.Required("MSGTOIDX.BBS");

  if (info) {
    if (info->size() != kHudsonInfoSize) {
      check.Add(HudsonCheck::kInfoSize,
                "MSGINFO.BBS is " + std::to_string(info->size()) + " bytes, not 406");
    }
    // A file that is too long is reported but still decoded, while a short one is not touched. The
    // last board counter starts at 6 + 2 * 199 = 404 and so ends at byte 406.
    if (info->size() >= kHudsonInfoSize) {
      const uint8_t* p = info->data();
      base.lowMsg = LoadU16(p + 0);
      base.highMsg = LoadU16(p + 2);
      base.totalActive = LoadU16(p + 4);
      for (size_t b = 0; b < 200; ++b) base.boardActive[b] = LoadU16(p + 6 + 2 * b);
    }
  }

  // A missing file counts as zero records, which leaves its list empty and lets the later steps
  // run unchanged.
  size_t headers = hdr ? check.Records("MSGHDR.BBS", *hdr, kHudsonHeaderSize) : 0;
  for (size_t i = 0; i < headers; ++i) {
    base.messages.push_back(
        DecodeHeader(hdr->data() + i * kHudsonHeaderSize, static_cast<uint32_t>(i)));
  }
  size_t idxCount = idx ? check.Records("MSGIDX.BBS", *idx, kHudsonIdxSize) : 0;
  for (size_t i = 0; i < idxCount; ++i) {
    const uint8_t* p = idx->data() + i * kHudsonIdxSize;
    base.index.push_back({LoadU16(p), p[2]});
  }
  size_t toCount = toidx ? check.Records("MSGTOIDX.BBS", *toidx, kHudsonToIdxSize) : 0;
  for (size_t i = 0; i < toCount; ++i) {
    base.toIndex.push_back(Stored(toidx->data() + i * kHudsonToIdxSize, 35));
  }
  if (txt) {
    base.textBlocks =
        static_cast<uint32_t>(check.Records("MSGTXT.BBS", *txt, kHudsonTextBlockSize));
  }

  // Compared only when all three files were read; otherwise a missing file would be reported a
  // second time as a count mismatch.
  if (hdr && idx && toidx && (headers != idxCount || headers != toCount)) {
    check.Add(HudsonCheck::kRecordCounts, "MSGHDR.BBS holds " + std::to_string(headers) +
                                              " records, MSGIDX.BBS " + std::to_string(idxCount) +
                                              ", MSGTOIDX.BBS " + std::to_string(toCount));
  }

  // Skipped when the counters were not loaded, because comparing them would only add misleading
  // problems to the one already noted.
  if (info && info->size() >= kHudsonInfoSize) CheckCounters(base, check);
  ReadTexts(base, txt ? *txt : Bytes{}, check);
  CheckIndexes(base, check);
  ReadExportList(base, "ECHOMAIL.BBS", true, check);
  ReadExportList(base, "NETMAIL.BBS", false, check);
  return base;
}

bool HudsonBase::HasProblem(HudsonCheck check) const {
  return std::any_of(problems.begin(), problems.end(),
                     [check](const HudsonProblem& p) { return p.check == check; });
}

// Gives one line per problem in the order found, each ending in a newline, and an empty string for
// a consistent base.
std::string HudsonBase::ProblemsText() const {
  std::string out;
  for (const HudsonProblem& p : problems) {
    out += HudsonCheckName(p.check);
    out += ": ";
    out += p.detail;
    out += '\n';
  }
  return out;
}

const char* HudsonCheckName(HudsonCheck check) {
  switch (check) {
    case HudsonCheck::kMissingFile:
      return "missing file";
    case HudsonCheck::kInfoSize:
      return "MSGINFO size";
    case HudsonCheck::kRecordSize:
      return "record size";
    case HudsonCheck::kRecordCounts:
      return "record counts";
    case HudsonCheck::kHighestNumber:
      return "highest number";
    case HudsonCheck::kTotalActive:
      return "total active";
    case HudsonCheck::kBoardCount:
      return "board count";
    case HudsonCheck::kBoardRange:
      return "board range";
    case HudsonCheck::kNumberOrder:
      return "number order";
    case HudsonCheck::kTextChain:
      return "text chain";
    case HudsonCheck::kIndex:
      return "MSGIDX";
    case HudsonCheck::kToIndex:
      return "MSGTOIDX";
    case HudsonCheck::kExportList:
      return "export list";
  }
  // Reached only for a value outside the enumeration. With no default label in the switch,
  // compilers can warn when a new check lacks a name.
  return "?";
}

}  // namespace kivo::readers
