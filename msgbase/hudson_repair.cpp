#include "msgbase/hudson_repair.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "msgbase/message_area.h"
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

// Cuts from the end of the export list `name` a piece of an entry and every entry that names
// a header record at or past `headers`.
ResultCode CutDanglingExportEntries(const std::string& name, int64_t headers) {
  if (!FileExists(name)) return ResultCode::Success();
  SharedFile list;
  if (ResultCode r = SharedFile::Open(name, ShareMode::kReadWrite, list); !r.ok()) return r;
  int64_t size = 0;
  ResultCode r = list.GetSize(size);
  int64_t keep = size - size % kEntrySize;
  while (r.ok() && keep > 0) {
    uint8_t entry[hudson::kExportEntrySize];
    r = ReadAt(list, static_cast<uint64_t>(keep - kEntrySize), entry, sizeof entry);
    if (!r.ok() || LoadU16(entry) < headers) break;
    keep -= kEntrySize;
  }
  bool cut = false;
  if (r.ok()) r = CutBack(list, size, keep, cut);
  if (r.ok() && cut) r = list.Commit();
  const ResultCode closed = list.Close();
  return r.ok() ? closed : r;
}

// Adds `record` to the export list `name` unless it is listed already.
ResultCode EnsureExportEntry(const std::string& name, uint16_t record) {
  SharedFile list;
  ResultCode r = FileExists(name) ? SharedFile::Open(name, ShareMode::kReadWrite, list)
                                  : SharedFile::Create(name, list);
  if (!r.ok()) return r;
  int64_t size = 0;
  r = list.GetSize(size);
  std::vector<uint8_t> entries(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (r.ok() && !entries.empty()) r = ReadAt(list, 0, entries.data(), entries.size());
  bool listed = false;
  for (size_t at = 0; r.ok() && at + 2 <= entries.size(); at += 2) {
    listed = listed || LoadU16(entries.data() + at) == record;
  }
  if (r.ok() && !listed) {
    uint8_t entry[hudson::kExportEntrySize];
    StoreU16(entry, record);
    r = list.Seek(static_cast<uint64_t>(size - size % kEntrySize));
    if (r.ok()) r = list.Write(entry, sizeof entry);
    if (r.ok()) r = list.Commit();
  }
  const ResultCode closed = list.Close();
  return r.ok() ? closed : r;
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

// The export list a header waits in, or none.
const char* ExportListOf(const MsgHdrRecord& header) {
  namespace attr = hudson::msgattr;
  const uint8_t bits = header.msgAttr();
  if ((bits & attr::kNetmail) != 0) {
    return (bits & attr::kUnmovedNetmail) != 0 ? "NETMAIL.BBS" : nullptr;
  }
  return (bits & attr::kUnmovedEchomail) != 0 ? "ECHOMAIL.BBS" : nullptr;
}

}  // namespace

ResultCode RepairInterruptedSave(const HudsonBaseFiles& files, MsgInfoRecord& counters) {
  int64_t hdrSize = 0, idxSize = 0, toIdxSize = 0;
  if (ResultCode r = files.hdr.GetSize(hdrSize); !r.ok()) return r;
  if (ResultCode r = files.idx.GetSize(idxSize); !r.ok()) return r;
  if (ResultCode r = files.toIdx.GetSize(toIdxSize); !r.ok()) return r;
  const int64_t headers = hdrSize / static_cast<int64_t>(MsgHdrRecord::kSize);
  const int64_t indexes = idxSize / static_cast<int64_t>(MsgIdxRecord::kSize);
  const int64_t toIndexes = toIdxSize / static_cast<int64_t>(MsgToIdxRecord::kSize);
  const int64_t whole = std::min({headers, indexes, toIndexes});
  if (std::max({headers, indexes, toIndexes}) - whole > 1) return msgbase::kInconsistentBase;
  const bool cutNeeded = hdrSize != whole * static_cast<int64_t>(MsgHdrRecord::kSize) ||
                         idxSize != whole * static_cast<int64_t>(MsgIdxRecord::kSize) ||
                         toIdxSize != whole * static_cast<int64_t>(MsgToIdxRecord::kSize);

  OwnedRecord<MsgHdrRecord> last;
  if (whole > 0) {
    if (ResultCode r = ReadAt(files.hdr, static_cast<uint64_t>(whole - 1) * MsgHdrRecord::kSize,
                              last.bytes().data(), MsgHdrRecord::kSize);
        !r.ok()) {
      return r;
    }
  }
  const bool behind = whole > 0 && last->msgNum() > counters.highMsg();

  // The steps go in an order that a repair killed half way leaves the evidence for the next
  // one: the export lists, then the counters, and the records last.
  // 2. Export entries naming records that are no more (or never were), and the one a last
  //    message whose counters were missing may lack.
  ResultCode r;
  for (const char* list : {"ECHOMAIL.BBS", "NETMAIL.BBS"}) {
    if (r.ok()) r = CutDanglingExportEntries(std::string(files.directory) + list, whole);
  }
  if (r.ok() && behind) {
    if (const char* list = ExportListOf(last.view())) {
      r = EnsureExportEntry(std::string(files.directory) + list, static_cast<uint16_t>(whole - 1));
    }
  }
  if (!r.ok()) return r;

  // 3. Counters that do not count what the whole messages hold.
  if (cutNeeded || behind) {
    OwnedRecord<MsgInfoRecord> fresh;
    std::copy(counters.bytes().begin(), counters.bytes().end(), fresh.bytes().begin());
    if (r = CountAfresh(files.hdr, whole, fresh.view()); !r.ok()) return r;
    if (!std::equal(fresh.bytes().begin(), fresh.bytes().end(), counters.bytes().begin())) {
      r = files.info.Seek(0);
      if (r.ok()) r = files.info.Write(fresh.bytes().data(), MsgInfoRecord::kSize);
      if (r.ok()) r = files.info.Commit();
      if (!r.ok()) return r;
      std::copy(fresh.bytes().begin(), fresh.bytes().end(), counters.bytes().begin());
    }
  }

  // 1. The records of the message that was not completed.
  bool cut = false;
  r = CutBack(files.hdr, hdrSize, whole * static_cast<int64_t>(MsgHdrRecord::kSize), cut);
  if (r.ok()) {
    r = CutBack(files.toIdx, toIdxSize, whole * static_cast<int64_t>(MsgToIdxRecord::kSize), cut);
  }
  if (r.ok()) {
    r = CutBack(files.idx, idxSize, whole * static_cast<int64_t>(MsgIdxRecord::kSize), cut);
  }
  return r;
}

}  // namespace kivo
