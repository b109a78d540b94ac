#include "engine/daily_progress.h"

#include <array>
#include <cstring>

#include "common/state_record.h"
#include "engine/name_list_file.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

// Where the two copies stand, each in a sector of its own.
constexpr uint64_t kCopyOffsets[2] = {0, 512};
constexpr size_t kFileSize = 512 + DailyProgressRecord::kSize;

// The owner's lock: one byte far behind the file's end, so it guards the pass, not the bytes.
constexpr uint32_t kOwnerLockStart = 0x7FFFFFFF;
constexpr uint32_t kOwnerLockLength = 1;

const std::string kFileName(kDailyProgressFileName);

// The CRC-32 (polynomial 0xEDB88320, reflected) of each byte value, for the check value
// computed at every commit.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t value = 0; value < 256; ++value) {
    uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    table[value] = crc;
  }
  return table;
}();

// Whether sequence number `a` comes after `b` (numbers wrap around).
bool Later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

bool CopyCounts(const DailyProgressRecord& copy) {
  return copy.hasSignature() && copy.checkValue() == copy.ComputeCheckValue();
}

struct FileCopies {
  std::array<OwnedRecord<DailyProgressRecord>, 2> copies;
  int best = -1;  // the copy that holds the last place; -1 none counts
};

// Reads whatever of the two copies the file holds and picks the one that counts.
ResultCode ReadCopies(SharedFile& file, FileCopies& out) {
  std::array<uint8_t, kFileSize> bytes{};
  size_t got = 0;
  if (ResultCode rc = file.Seek(0); !rc.ok()) return rc;
  if (ResultCode rc = file.Read(bytes.data(), bytes.size(), got); !rc.ok()) return rc;
  for (int i = 0; i < 2; ++i) {
    const uint64_t at = kCopyOffsets[i];
    if (got < at + DailyProgressRecord::kSize) continue;
    std::memcpy(out.copies[i].bytes().data(), bytes.data() + at, DailyProgressRecord::kSize);
    if (!CopyCounts(out.copies[i].view())) continue;
    if (out.best < 0 || Later(out.copies[i]->sequence(), out.copies[out.best]->sequence())) {
      out.best = i;
    }
  }
  return ResultCode::Success();
}

// The pass KIVODAY.DAT records, read without the lock; none when there is no file or it
// cannot be read.
std::optional<OwnedRecord<DailyProgressRecord>> PeekPass() {
  SharedFile file;
  if (!SharedFile::Open(kFileName, ShareMode::kReadOnly, file).ok()) return std::nullopt;
  FileCopies found;
  const ResultCode rc = ReadCopies(file, found);
  (void)file.Close();
  if (!rc.ok() || found.best < 0) return std::nullopt;
  return found.copies[found.best];
}

}  // namespace

uint32_t DailyProgressRecord::ComputeCheckValue() const {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < 124; ++i) crc = kCrcTable[(crc ^ data()[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

bool DailyProgress::AnyUnfinishedPass() {
  const auto pass = PeekPass();
  return pass && !(*pass)->finished();
}

bool DailyProgress::UnfinishedPassOf(std::string_view date) {
  const auto pass = PeekPass();
  return pass && !(*pass)->finished() && (*pass)->date() == date;
}

bool DailyProgress::Acquire() {
  SharedFile file;
  ResultCode rc = SharedFile::Open(kFileName, ShareMode::kReadWrite, file);
  if (rc == dos::kFileNotFound) {
    rc = SharedFile::CreateNew(kFileName, file);
    // Another run made it at the same moment: use theirs.
    if (rc == dos::kFileExists) rc = SharedFile::Open(kFileName, ShareMode::kReadWrite, file);
  }
  if (!rc.ok()) throw RuntimeError(rc.code(), kFileName, "open");

  const ResultCode locked = file.TryLock(kOwnerLockStart, kOwnerLockLength);
  if (locked == dos::kLockViolation) return false;
  if (!locked.ok()) throw RuntimeError(locked.code(), kFileName, "lock");

  FileCopies found;
  if (rc = ReadCopies(file, found); !rc.ok()) throw RuntimeError(rc.code(), kFileName, "read");
  // Both copies get their room now, so that no commit in the middle of the pass makes the
  // file grow (a full disk then stops the pass before it starts, not half way).
  int64_t size = -1;
  if (rc = file.GetSize(size); !rc.ok()) throw RuntimeError(rc.code(), kFileName, "read");
  if (size < static_cast<int64_t>(kFileSize)) {
    const std::array<uint8_t, kFileSize> zeros{};
    const size_t missing = kFileSize - static_cast<size_t>(size);
    rc = file.Seek(static_cast<uint64_t>(size));
    if (rc.ok()) rc = file.Write(zeros.data(), missing);
    if (!rc.ok()) throw RuntimeError(runtime::kDiskWrite, kFileName, "write");
  }
  if (found.best >= 0) {
    current_ = found.copies[found.best];
    nextCopy_ = 1 - found.best;
  } else {
    // No copy counts (a new file): no pass, and nothing to take up.
    current_ = OwnedRecord<DailyProgressRecord>();
    current_->setFinished(true);
    nextCopy_ = 0;
  }
  file_ = std::move(file);
  return true;
}

bool DailyProgress::UnfinishedOf(std::string_view date) const {
  return tracking() && !current_->finished() && current_->date() == date;
}

void DailyProgress::Begin(std::string_view date) {
  if (!tracking()) return;
  const uint32_t sequence = current_->sequence();
  current_ = OwnedRecord<DailyProgressRecord>();
  current_->setSequence(sequence);
  current_->setDate(date);
  Commit();
}

void DailyProgress::Finish() {
  if (!tracking()) return;
  current_->setFinished(true);
  Commit();
}

DailyMark DailyProgress::last() const {
  return {static_cast<DailyStep>(current_->step()), current_->major(), current_->minor(),
          current_->copy()};
}

bool DailyProgress::Passed(const DailyMark& mark) const { return tracking() && mark <= last(); }

void DailyProgress::Record(const DailyMark& mark) {
  if (!tracking()) return;
  current_->setStep(static_cast<uint8_t>(mark.step));
  current_->setMajor(mark.major);
  current_->setMinor(mark.minor);
  current_->setCopy(mark.copy);
  current_->setListLength(watched_ != nullptr ? static_cast<uint32_t>(watched_->length()) : 0);
  current_->setRollUpArmed(false);
  Commit();
}

void DailyProgress::ArmRollUp(const RollUpValues& values) {
  if (!tracking()) return;
  current_->setRollUpArmed(true);
  for (size_t i = 0; i < values.size(); ++i) current_->setRollUpCounter(i, values[i]);
  Commit();
}

std::optional<DailyProgress::RollUpValues> DailyProgress::armedRollUp() const {
  if (!tracking() || !current_->rollUpArmed()) return std::nullopt;
  RollUpValues values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = current_->rollUpCounter(i);
  return values;
}

void DailyProgress::Commit() {
  current_->setSignature();
  current_->setSequence(current_->sequence() + 1);
  current_->setCheckValue(current_->ComputeCheckValue());
  // The place must be on disk before the pass goes on behind it.
  ResultCode rc = file_.Seek(kCopyOffsets[nextCopy_]);
  if (rc.ok()) rc = file_.Write(current_.bytes().data(), DailyProgressRecord::kSize);
  if (rc.ok()) rc = file_.Commit();
  if (!rc.ok()) throw RuntimeError(runtime::kDiskWrite, kFileName, "write");
  nextCopy_ = 1 - nextCopy_;
}

}  // namespace kivo
