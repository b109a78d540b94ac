#include "msgbase/jam_repair.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/dos_error.h"

namespace kivo {

namespace {

using jam::BaseHeader;
using jam::IndexRecord;
using jam::MessageHeader;

constexpr int64_t kIndexSize = static_cast<int64_t>(IndexRecord::kSize);
// Index records, and bytes of ".JHR", read at a time when the active messages are counted
// afresh.
constexpr size_t kRecordsPerRead = 8192;
constexpr size_t kHeaderBytesPerRead = 64 * 1024;

// The bases (the identity of their ".JHR") whose active count this process has counted.
std::set<FileIdentity>& CountedBases() {
  static std::set<FileIdentity> counted;
  return counted;
}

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
  uint64_t textEnd = 0;  // where its text ends in ".JDT"; 0 for a text of no bytes
};

// The message headers of ".JHR", read through a window of `block` bytes: the size of one
// header for the few looks of steps 1 and 2, large blocks for the count, which looks at every
// header the index names (in file order, as a rule).
class HeaderReader {
 public:
  HeaderReader(SharedFile& jhr, int64_t jhrSize, size_t block)
      : jhr_(jhr), size_(static_cast<uint64_t>(jhrSize)), window_(block) {}

  uint64_t size() const { return size_; }

  ResultCode Look(uint64_t offset, HeaderLook& look) {
    look = HeaderLook{};
    if (offset < BaseHeader::kSize || offset >= size_) return ResultCode::Success();
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(MessageHeader::kSize, size_ - offset));
    if (ResultCode r = Fetch(offset, want); !r.ok()) return r;
    OwnedRecord<MessageHeader> header;
    const size_t got = std::min<uint64_t>(want, windowStart_ + windowLength_ - offset);
    std::memcpy(header.bytes().data(), window_.data() + (offset - windowStart_), got);
    if (got < MessageHeader::kSize) {
      // Fewer bytes than a header: a header cut short when they begin as one does.
      const size_t compared = std::min<size_t>(got, 4);
      const bool begins = std::memcmp(header.bytes().data(), jam::kSignature, compared) == 0;
      look.kind = begins ? HeaderLook::kCutShort : HeaderLook::kNoHeader;
      return ResultCode::Success();
    }
    if (!header->hasSignature()) return ResultCode::Success();
    look.end = offset + MessageHeader::kSize + header->subfieldLen();
    look.kind = look.end > size_ ? HeaderLook::kCutShort : HeaderLook::kWhole;
    look.number = header->messageNumber();
    look.attribute = header->attribute();
    if (header->textLen() > 0) look.textEnd = uint64_t{header->textOffset()} + header->textLen();
    return ResultCode::Success();
  }

 private:
  // Makes [offset, offset + want) lie in the window, unless the file ends before.
  ResultCode Fetch(uint64_t offset, size_t want) {
    if (offset >= windowStart_ && offset + want <= windowStart_ + windowLength_) {
      return ResultCode::Success();
    }
    windowStart_ = offset;
    windowLength_ = 0;
    const size_t length = static_cast<size_t>(std::min<uint64_t>(window_.size(), size_ - offset));
    ResultCode r = jhr_.Seek(offset);
    if (r.ok()) r = jhr_.Read(window_.data(), length, windowLength_);
    return r;
  }

  SharedFile& jhr_;
  uint64_t size_;
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
};

ResultCode ReadIndexRecord(SharedFile& jdx, int64_t recordNo, OwnedRecord<IndexRecord>& record) {
  size_t got = 0;
  ResultCode r = ReadAt(jdx, static_cast<uint64_t>(recordNo * kIndexSize), record.bytes().data(),
                        IndexRecord::kSize, got);
  if (r.ok() && got != IndexRecord::kSize) r = dos::kReadFault;
  return r;
}

// Step 1: a piece of an index record, and a last record that names no whole header or one
// whose text is not whole. Sets `records` to the index records that stay and `keep` to the
// bytes of ".JDX" they take.
ResultCode PlanIndexCut(const JamBaseFiles& files, HeaderReader& headers, const JamFileSizes& sizes,
                        int64_t& records, int64_t& keep) {
  records = sizes.jdx / kIndexSize;
  keep = records * kIndexSize;
  if (records == 0) return ResultCode::Success();
  OwnedRecord<IndexRecord> last;
  if (ResultCode r = ReadIndexRecord(files.jdx, records - 1, last); !r.ok()) return r;
  if (EmptySlot(last.view())) return ResultCode::Success();
  HeaderLook look;
  if (ResultCode r = headers.Look(last->headerOffset(), look); !r.ok()) return r;
  if (look.kind != HeaderLook::kWhole || look.textEnd > static_cast<uint64_t>(sizes.jdt)) {
    --records;
    keep -= kIndexSize;
  }
  return ResultCode::Success();
}

// Where the walk for headers no index record names starts: behind the last header the index
// names, or behind the base header.
ResultCode EndOfLastIndexedHeader(const JamBaseFiles& files, HeaderReader& headers, int64_t records,
                                  uint64_t& end) {
  end = BaseHeader::kSize;
  for (int64_t k = records - 1; k >= 0; --k) {
    OwnedRecord<IndexRecord> record;
    if (ResultCode r = ReadIndexRecord(files.jdx, k, record); !r.ok()) return r;
    if (EmptySlot(record.view())) continue;
    HeaderLook look;
    if (ResultCode r = headers.Look(record->headerOffset(), look); !r.ok()) return r;
    if (look.kind == HeaderLook::kWhole) end = look.end;
    return ResultCode::Success();
  }
  return ResultCode::Success();
}

// Step 2: the header of an interrupted save behind the last one the index names. Sets `keep`
// to the bytes of ".JHR" that stay.
ResultCode PlanHeaderCut(const JamBaseFiles& files, HeaderReader& headers, int64_t records,
                         uint32_t baseNumber, int64_t& keep) {
  keep = static_cast<int64_t>(headers.size());
  uint64_t at = 0;
  if (ResultCode r = EndOfLastIndexedHeader(files, headers, records, at); !r.ok()) return r;
  // The number the next message gets: no index record has given it yet.
  const uint64_t unnumbered = uint64_t{baseNumber} + static_cast<uint64_t>(records);
  constexpr uint64_t kNoCut = UINT64_MAX;
  uint64_t cutAt = kNoCut;
  int unnamed = 0;  // headers from cutAt on
  while (at < headers.size()) {
    HeaderLook look;
    if (ResultCode r = headers.Look(at, look); !r.ok()) return r;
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

// Step 3: the active messages the first `records` index records name, deleted ones not
// counted; ".JDX" and ".JHR" are read in large blocks.
ResultCode CountActive(const JamBaseFiles& files, int64_t jhrSize, int64_t records,
                       uint32_t& active) {
  active = 0;
  HeaderReader headers(files.jhr, jhrSize, kHeaderBytesPerRead);
  std::vector<uint8_t> block(kRecordsPerRead * IndexRecord::kSize);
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
      if (r = headers.Look(record.headerOffset(), look); !r.ok()) return r;
      if (look.kind == HeaderLook::kWhole && (look.attribute & jam::attr::kDeleted) == 0) {
        ++active;
      }
    }
  }
  return ResultCode::Success();
}

}  // namespace

ResultCode RepairInterruptedSave(const JamBaseFiles& files, BaseHeader& baseHeader,
                                 JamFileSizes& sizes) {
  sizes = JamFileSizes{};
  if (ResultCode r = files.jhr.GetSize(sizes.jhr); !r.ok()) return r;
  if (ResultCode r = files.jdt.GetSize(sizes.jdt); !r.ok()) return r;
  if (ResultCode r = files.jdx.GetSize(sizes.jdx); !r.ok()) return r;
  FileIdentity identity;
  if (ResultCode r = files.jhr.GetIdentity(identity); !r.ok()) return r;

  HeaderReader headers(files.jhr, sizes.jhr, MessageHeader::kSize);
  int64_t records = 0, jdxKeep = 0, jhrKeep = 0;
  if (ResultCode r = PlanIndexCut(files, headers, sizes, records, jdxKeep); !r.ok()) return r;
  if (ResultCode r = PlanHeaderCut(files, headers, records, baseHeader.baseMsgNum(), jhrKeep);
      !r.ok()) {
    return r;
  }
  const bool cuts = jdxKeep != sizes.jdx || jhrKeep != sizes.jhr;
  const bool counted = CountedBases().count(identity) != 0;
  if (!cuts && counted) return ResultCode::Success();

  // 3. The counters first, the cuts after them: a repair killed half way leaves the records it
  // cuts, which the next repair sees again.
  uint32_t active = 0;
  if (ResultCode r = CountActive(files, sizes.jhr, records, active); !r.ok()) return r;
  ResultCode r;
  if (cuts || active != baseHeader.activeMsgs()) {
    baseHeader.setActiveMsgs(active);
    baseHeader.setModCounter(baseHeader.modCounter() + 1);
    r = files.jhr.Seek(0);
    if (r.ok()) r = files.jhr.Write(baseHeader.bytes().data(), BaseHeader::kSize);
    if (r.ok()) r = files.jhr.Commit();
  }
  if (r.ok() && jdxKeep != sizes.jdx) {
    r = files.jdx.Truncate(static_cast<uint64_t>(jdxKeep));
    if (r.ok()) sizes.jdx = jdxKeep;
  }
  if (r.ok() && jhrKeep != sizes.jhr) {
    r = files.jhr.Truncate(static_cast<uint64_t>(jhrKeep));
    if (r.ok()) sizes.jhr = jhrKeep;
  }
  if (r.ok()) CountedBases().insert(identity);
  return r;
}

}  // namespace kivo
