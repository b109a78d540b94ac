#include "msgbase/hudson_repair.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "msgbase/message_area.h"
#include "platform/commit_together.h"
#include "platform/dos_error.h"

namespace kivo {

namespace {

using hudson::MsgHdrRecord;
using hudson::MsgIdxRecord;
using hudson::MsgInfoRecord;
using hudson::MsgToIdxRecord;

constexpr int64_t kEntrySize = static_cast<int64_t>(hudson::kExportEntrySize);
// Headers read at a time when the counters are counted afresh.
constexpr size_t kHeadersPerRead = 256;

ResultCode ReadAt(SharedFile& file, uint64_t offset, void* buffer, size_t size) {
  size_t got = 0;
  ResultCode r = file.Seek(offset);
  if (r.ok()) r = file.Read(buffer, size, got);
  if (r.ok() && got != size) r = dos::kReadFault;
  return r;
}

// Cuts `file` of `size` bytes back to `keep` bytes when it is longer; `cut` tells.
ResultCode CutBack(SharedFile& file, int64_t size, int64_t keep, bool& cut) {
  if (size == keep) return ResultCode::Success();
  cut = true;
  return file.Truncate(static_cast<uint64_t>(keep));
}

// Whether `record` is among the entries in the first `bytes` bytes of `list`.
ResultCode IsListed(SharedFile& list, int64_t bytes, uint16_t record, bool& listed) {
  std::vector<uint8_t> entries(static_cast<size_t>(bytes));
  if (entries.empty()) return ResultCode::Success();
  const ResultCode r = ReadAt(list, 0, entries.data(), entries.size());
  for (size_t at = 0; r.ok() && at + hudson::kExportEntrySize <= entries.size();
       at += hudson::kExportEntrySize) {
    listed = listed || LoadU16(entries.data() + at) == record;
  }
  return r;
}

// Repairs the export list `name`, opening it into `list` (left open when it is there): cuts
// from its end a piece of an entry and every entry that names a header record at or past
// `headers`; and when `waiting` names a record, lists it unless it is listed already (looked
// for at the end first, where a save puts it). The list is committed when it changed. A
// missing list is made only for `waiting`.
ResultCode RepairExportList(const std::string& name, int64_t headers,
                            std::optional<uint16_t> waiting, SharedFile& list) {
  if (FileExists(name)) {
    if (ResultCode r = SharedFile::Open(name, ShareMode::kReadWrite, list); !r.ok()) return r;
  } else if (waiting) {
    if (ResultCode r = SharedFile::Create(name, list); !r.ok()) return r;
  } else {
    return ResultCode::Success();
  }
  int64_t size = 0;
  ResultCode r = list.GetSize(size);
  int64_t keep = size - size % kEntrySize;
  bool listed = !waiting.has_value();
  while (r.ok() && keep > 0) {
    uint8_t entry[hudson::kExportEntrySize];
    r = ReadAt(list, static_cast<uint64_t>(keep - kEntrySize), entry, sizeof entry);
    if (!r.ok()) break;
    if (LoadU16(entry) < headers) {
      listed = listed || LoadU16(entry) == *waiting;
      break;
    }
    keep -= kEntrySize;
  }
  if (r.ok() && !listed) r = IsListed(list, keep, *waiting, listed);
  bool changed = false;
  if (r.ok()) r = CutBack(list, size, keep, changed);
  if (r.ok() && !listed) {
    uint8_t entry[hudson::kExportEntrySize];
    StoreU16(entry, *waiting);
    changed = true;
    r = list.Seek(static_cast<uint64_t>(keep));
    if (r.ok()) r = list.Write(entry, sizeof entry);
  }
  if (r.ok() && changed) r = list.Commit();
  return r;
}

// The counters the first `headers` records of MSGHDR.BBS call for: active messages in all and
// per board, and the highest number (which is never lowered).
ResultCode CountAfresh(SharedFile& hdr, int64_t headers, MsgInfoRecord& counters) {
  uint16_t highest = counters.highMsg();
  uint16_t active = 0;
  std::array<uint16_t, hudson::kBoardCount + 1> perBoard{};
  std::vector<uint8_t> block(kHeadersPerRead * MsgHdrRecord::kSize);
  for (int64_t first = 0; first < headers; first += static_cast<int64_t>(kHeadersPerRead)) {
    const auto count = static_cast<size_t>(
        std::min<int64_t>(headers - first, static_cast<int64_t>(kHeadersPerRead)));
    const ResultCode r = ReadAt(hdr, static_cast<uint64_t>(first) * MsgHdrRecord::kSize,
                                block.data(), count * MsgHdrRecord::kSize);
    if (!r.ok()) return r;
    for (size_t k = 0; k < count; ++k) {
      const MsgHdrRecord header(block.data() + k * MsgHdrRecord::kSize, MsgHdrRecord::kSize);
      highest = std::max(highest, header.msgNum());
      if ((header.msgAttr() & hudson::msgattr::kDeleted) != 0) continue;
      ++active;
      if (header.board() >= 1 && header.board() <= hudson::kBoardCount) ++perBoard[header.board()];
    }
  }
  counters.setHighMsg(highest);
  counters.setTotalActive(active);
  for (int board = 1; board <= hudson::kBoardCount; ++board) {
    counters.setActiveOnBoard(board, perBoard[static_cast<size_t>(board)]);
  }
  return ResultCode::Success();
}

// Counts the counters afresh and writes them back, committed, when they change.
ResultCode RewriteCounters(const HudsonBaseFiles& files, int64_t headers, MsgInfoRecord& counters) {
  OwnedRecord<MsgInfoRecord> fresh;
  std::copy(counters.bytes().begin(), counters.bytes().end(), fresh.bytes().begin());
  if (ResultCode r = CountAfresh(files.hdr, headers, fresh.view()); !r.ok()) return r;
  if (std::equal(fresh.bytes().begin(), fresh.bytes().end(), counters.bytes().begin())) {
    return ResultCode::Success();
  }
  ResultCode r = files.info.Seek(0);
  if (r.ok()) r = files.info.Write(fresh.bytes().data(), MsgInfoRecord::kSize);
  if (r.ok()) r = files.info.Commit();
  if (r.ok()) std::copy(fresh.bytes().begin(), fresh.bytes().end(), counters.bytes().begin());
  return r;
}

// The export list a header waits in, or none.
const char* ExportListOf(const MsgHdrRecord& header) {
  namespace attr = hudson::msgattr;
  const uint8_t bits = header.msgAttr();
  if ((bits & attr::kNetmail) != 0) {
    return (bits & attr::kUnmovedNetmail) != 0 ? "NETMAIL.BBS" : nullptr;
  }
  return (bits & attr::kUnmovedEchomail) != 0 ? "ECHOMAIL.BBS" : nullptr;
}

// Whether the text blocks `header` names lie whole in a MSGTXT.BBS of `textSize` bytes.
bool TextLiesWhole(const MsgHdrRecord& header, int64_t textSize) {
  const int64_t end = (static_cast<int64_t>(header.startBlock()) + header.numBlocks()) *
                      static_cast<int64_t>(hudson::TextBlock::kSize);
  return end <= textSize;
}

}  // namespace

ResultCode RepairInterruptedSave(const HudsonBaseFiles& files, MsgInfoRecord& counters) {
  int64_t hdrSize = 0, idxSize = 0, toIdxSize = 0, txtSize = 0;
  if (ResultCode r = files.hdr.GetSize(hdrSize); !r.ok()) return r;
  if (ResultCode r = files.idx.GetSize(idxSize); !r.ok()) return r;
  if (ResultCode r = files.toIdx.GetSize(toIdxSize); !r.ok()) return r;
  if (ResultCode r = files.txt.GetSize(txtSize); !r.ok()) return r;
  const int64_t headers = hdrSize / static_cast<int64_t>(MsgHdrRecord::kSize);
  const int64_t indexes = idxSize / static_cast<int64_t>(MsgIdxRecord::kSize);
  const int64_t toIndexes = toIdxSize / static_cast<int64_t>(MsgToIdxRecord::kSize);

  // 1. The messages whose records all three files hold...
  int64_t whole = std::min({headers, indexes, toIndexes});
  if (std::max({headers, indexes, toIndexes}) - whole > 1) return msgbase::kInconsistentBase;
  // 2. ...less the last when its text did not all reach MSGTXT.BBS.
  OwnedRecord<MsgHdrRecord> last;
  bool lastKept = false;
  if (whole > 0) {
    if (ResultCode r = ReadAt(files.hdr, static_cast<uint64_t>(whole - 1) * MsgHdrRecord::kSize,
                              last.bytes().data(), MsgHdrRecord::kSize);
        !r.ok()) {
      return r;
    }
    lastKept = TextLiesWhole(last.view(), txtSize);
    if (!lastKept) --whole;
  }
  const bool cutNeeded = hdrSize != whole * static_cast<int64_t>(MsgHdrRecord::kSize) ||
                         idxSize != whole * static_cast<int64_t>(MsgIdxRecord::kSize) ||
                         toIdxSize != whole * static_cast<int64_t>(MsgToIdxRecord::kSize);
  // The last whole message's number (0 for none) and the counters' highest number differ when
  // the records or the counters of the interrupted save reached the disk without the other.
  const uint16_t lastNumber = lastKept ? last->msgNum() : 0;
  const bool countersDisagree = cutNeeded || lastNumber != counters.highMsg();

  // The steps go in an order that leaves a repair killed half way the evidence for the next
  // one: the export lists, then the counters, and the records last.
  // 3. and 5. Export entries naming records that are no more (or never were), and the entry a
  //    whole last message that waits for export may lack.
  const char* lastList = lastKept ? ExportListOf(last.view()) : nullptr;
  for (const char* list : {"ECHOMAIL.BBS", "NETMAIL.BBS"}) {
    std::optional<uint16_t> waiting;
    if (lastList != nullptr && std::string_view(lastList) == list) {
      waiting = static_cast<uint16_t>(whole - 1);
    }
    // The list the save writes stays open for it; any other is closed again.
    SharedFile other;
    const bool forSave = files.saveList != nullptr && files.saveListName == list;
    SharedFile& file = forSave ? *files.saveList : other;
    ResultCode r = RepairExportList(std::string(files.directory) + list, whole, waiting, file);
    if (file.isOpen() && (!forSave || !r.ok())) {
      const ResultCode closed = file.Close();
      if (r.ok()) r = closed;
    }
    if (!r.ok()) return r;
  }

  // 4. Counters that do not count what the whole messages hold.
  if (countersDisagree) {
    if (ResultCode r = RewriteCounters(files, whole, counters); !r.ok()) return r;
  }

  // 1. and 2. The records of the message that was not completed. The cuts are committed
  // before the save appends in their place, so that a power cut in the save's commit finds
  // the new records where the cut ones were, never the two mixed.
  struct Cut {
    SharedFile& file;
    int64_t size, keep;
  };
  const Cut cuts[] = {
      {files.hdr, hdrSize, whole * static_cast<int64_t>(MsgHdrRecord::kSize)},
      {files.toIdx, toIdxSize, whole * static_cast<int64_t>(MsgToIdxRecord::kSize)},
      {files.idx, idxSize, whole * static_cast<int64_t>(MsgIdxRecord::kSize)},
  };
  std::vector<SharedFile*> cutFiles;
  for (const Cut& c : cuts) {
    bool cut = false;
    if (ResultCode r = CutBack(c.file, c.size, c.keep, cut); !r.ok()) return r;
    if (cut) cutFiles.push_back(&c.file);
  }
  return cutFiles.empty() ? ResultCode::Success() : CommitTogether(cutFiles);
}

}  // namespace kivo
