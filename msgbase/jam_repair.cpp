#include "msgbase/jam_repair.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/dos_error.h"

namespace kivo {

namespace {

using jam::BaseHeader;
using jam::IndexRecord;
using jam::MessageHeader;

constexpr int64_t kIndexSize = static_cast<int64_t>(IndexRecord::kSize);
// Index records read at a time when the active messages are counted afresh.
constexpr size_t kRecordsPerRead = 512;

ResultCode ReadAt(SharedFile& file, uint64_t offset, void* buffer, size_t size, size_t& got) {
  got = 0;
  ResultCode r = file.Seek(offset);
  if (r.ok()) r = file.Read(buffer, size, got);
  return r;
}

bool EmptySlot(const IndexRecord& record) {
  return record.userCrc() == jam::kNoCrc && record.headerOffset() == jam::kNoCrc;
}

// What lies at one offset of ".JHR".
struct HeaderLook {
  enum Kind { kWhole, kCutShort, kNoHeader } kind = kNoHeader;
  uint64_t end = 0;  // of a whole header, its subfields included
  uint32_t number = 0;
  uint32_t attribute = 0;
};

ResultCode LookAtHeader(SharedFile& jhr, int64_t jhrSize, uint64_t offset, HeaderLook& look) {
  look = HeaderLook{};
  const auto size = static_cast<uint64_t>(jhrSize);
  if (offset < BaseHeader::kSize || offset >= size) return ResultCode::Success();
  OwnedRecord<MessageHeader> header;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(MessageHeader::kSize, size - offset));
  size_t got = 0;
  if (ResultCode r = ReadAt(jhr, offset, header.bytes().data(), want, got); !r.ok()) return r;
  if (got < MessageHeader::kSize) {
    // Fewer bytes than a header: a header cut short when they begin as one does.
    const size_t compared = std::min<size_t>(got, 4);
    const bool begins = std::memcmp(header.bytes().data(), jam::kSignature, compared) == 0;
    look.kind = begins ? HeaderLook::kCutShort : HeaderLook::kNoHeader;
    return ResultCode::Success();
  }
  if (!header->hasSignature()) return ResultCode::Success();
  look.end = offset + MessageHeader::kSize + header->subfieldLen();
  look.kind = look.end > size ? HeaderLook::kCutShort : HeaderLook::kWhole;
  look.number = header->messageNumber();
  look.attribute = header->attribute();
  return ResultCode::Success();
}

ResultCode ReadIndexRecord(SharedFile& jdx, int64_t recordNo, OwnedRecord<IndexRecord>& record) {
  size_t got = 0;
  ResultCode r = ReadAt(jdx, static_cast<uint64_t>(recordNo * kIndexSize), record.bytes().data(),
                        IndexRecord::kSize, got);
  if (r.ok() && got != IndexRecord::kSize) r = dos::kReadFault;
  return r;
}

// Step 1: a piece of an index record, and a last record that names no whole header. Sets
// `records` to the index records that stay and `keep` to the bytes of ".JDX" they take.
ResultCode PlanIndexCut(const JamBaseFiles& files, int64_t jhrSize, int64_t& records,
                        int64_t& keep) {
  int64_t jdxSize = 0;
  if (ResultCode r = files.jdx.GetSize(jdxSize); !r.ok()) return r;
  records = jdxSize / kIndexSize;
  keep = records * kIndexSize;
  if (records > 0) {
    OwnedRecord<IndexRecord> last;
    if (ResultCode r = ReadIndexRecord(files.jdx, records - 1, last); !r.ok()) return r;
    HeaderLook look;
    if (!EmptySlot(last.view())) {
      if (ResultCode r = LookAtHeader(files.jhr, jhrSize, last->headerOffset(), look); !r.ok()) {
        return r;
      }
      if (look.kind != HeaderLook::kWhole) {
        --records;
        keep -= kIndexSize;
      }
    }
  }
  return ResultCode::Success();
}

// Where the walk for headers no index record names starts: behind the last header the index
// names, or behind the base header.
ResultCode EndOfLastIndexedHeader(const JamBaseFiles& files, int64_t jhrSize, int64_t records,
                                  uint64_t& end) {
  end = BaseHeader::kSize;
  for (int64_t k = records - 1; k >= 0; --k) {
    OwnedRecord<IndexRecord> record;
    if (ResultCode r = ReadIndexRecord(files.jdx, k, record); !r.ok()) return r;
    if (EmptySlot(record.view())) continue;
    HeaderLook look;
    if (ResultCode r = LookAtHeader(files.jhr, jhrSize, record->headerOffset(), look); !r.ok()) {
      return r;
    }
    if (look.kind == HeaderLook::kWhole) end = look.end;
    return ResultCode::Success();
  }
  return ResultCode::Success();
}

// Step 2: the header of an interrupted save behind the last one the index names. Sets `keep`
// to the bytes of ".JHR" that stay.
ResultCode PlanHeaderCut(const JamBaseFiles& files, int64_t jhrSize, int64_t records,
                         uint32_t baseNumber, int64_t& keep) {
  keep = jhrSize;
  uint64_t at = 0;
  if (ResultCode r = EndOfLastIndexedHeader(files, jhrSize, records, at); !r.ok()) return r;
  // The number the next message gets: no index record has given it yet.
  const uint64_t unnumbered = uint64_t{baseNumber} + static_cast<uint64_t>(records);
  constexpr uint64_t kNoCut = UINT64_MAX;
  uint64_t cutAt = kNoCut;
  int unnamed = 0;  // headers from cutAt on
  while (at < static_cast<uint64_t>(jhrSize)) {
    HeaderLook look;
    if (ResultCode r = LookAtHeader(files.jhr, jhrSize, at, look); !r.ok()) return r;
    if (look.kind == HeaderLook::kNoHeader) return ResultCode::Success();  // not ours to judge
    if (look.kind == HeaderLook::kCutShort || look.number >= unnumbered) {
      if (cutAt == kNoCut) cutAt = at;
      ++unnamed;
      if (look.kind == HeaderLook::kCutShort) break;
    } else {
      cutAt = kNoCut;  // a message of its own behind: nothing before it is cut
      unnamed = 0;
    }
    at = look.end;
  }
  // One interrupted save leaves one header; more are no interrupted save (an index that lost
  // records, say), and a tool that rebuilds the index may still want them.
  if (cutAt != kNoCut && unnamed == 1) keep = static_cast<int64_t>(cutAt);
  return ResultCode::Success();
}

// Step 3: the active messages the index names, deleted ones not counted.
ResultCode CountActive(const JamBaseFiles& files, int64_t jhrSize, int64_t records,
                       uint32_t& active) {
  active = 0;
  std::array<uint8_t, kRecordsPerRead * IndexRecord::kSize> block;
  for (int64_t first = 0; first < records; first += static_cast<int64_t>(kRecordsPerRead)) {
    const auto count = static_cast<size_t>(
        std::min<int64_t>(records - first, static_cast<int64_t>(kRecordsPerRead)));
    size_t got = 0;
    ResultCode r = ReadAt(files.jdx, static_cast<uint64_t>(first * kIndexSize), block.data(),
                          count * IndexRecord::kSize, got);
    if (r.ok() && got != count * IndexRecord::kSize) r = dos::kReadFault;
    if (!r.ok()) return r;
    for (size_t k = 0; k < count; ++k) {
      const IndexRecord record(block.data() + k * IndexRecord::kSize, IndexRecord::kSize);
      if (EmptySlot(record)) continue;
      HeaderLook look;
      if (r = LookAtHeader(files.jhr, jhrSize, record.headerOffset(), look); !r.ok()) return r;
      if (look.kind == HeaderLook::kWhole && (look.attribute & jam::attr::kDeleted) == 0) {
        ++active;
      }
    }
  }
  return ResultCode::Success();
}

}  // namespace

ResultCode RepairInterruptedSave(const JamBaseFiles& files, BaseHeader& baseHeader) {
  int64_t jhrSize = 0, jdxSize = 0;
  if (ResultCode r = files.jhr.GetSize(jhrSize); !r.ok()) return r;
  if (ResultCode r = files.jdx.GetSize(jdxSize); !r.ok()) return r;
  int64_t records = 0, jdxKeep = 0, jhrKeep = 0;
  if (ResultCode r = PlanIndexCut(files, jhrSize, records, jdxKeep); !r.ok()) return r;
  if (ResultCode r = PlanHeaderCut(files, jhrSize, records, baseHeader.baseMsgNum(), jhrKeep);
      !r.ok()) {
    return r;
  }
  if (jdxKeep == jdxSize && jhrKeep == jhrSize) return ResultCode::Success();

  // 3. The counters first, the cuts after them: a repair killed half way leaves the records it
  // cuts, which the next repair sees again.
  uint32_t active = 0;
  if (ResultCode r = CountActive(files, jhrSize, records, active); !r.ok()) return r;
  baseHeader.setActiveMsgs(active);
  baseHeader.setModCounter(baseHeader.modCounter() + 1);
  ResultCode r = files.jhr.Seek(0);
  if (r.ok()) r = files.jhr.Write(baseHeader.bytes().data(), BaseHeader::kSize);
  if (r.ok()) r = files.jhr.Commit();
  if (r.ok() && jdxKeep != jdxSize) r = files.jdx.Truncate(static_cast<uint64_t>(jdxKeep));
  if (r.ok() && jhrKeep != jhrSize) r = files.jhr.Truncate(static_cast<uint64_t>(jhrKeep));
  return r;
}

}  // namespace kivo
