#include "msgbase/hudson_area.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/commit_together.h"
#include "platform/dos_error.h"

namespace kivo {

namespace {

using hudson::MsgHdrRecord;
using hudson::MsgIdxRecord;
using hudson::MsgInfoRecord;
using hudson::MsgToIdxRecord;
using hudson::TextBlock;

// One lock over byte 406 (this system's convention and RemoteAccess's) and byte 407 (the
// convention of other Hudson writers on Linux), so that writers of both kinds exclude us.
constexpr uint32_t kLockStart = 406;
constexpr uint32_t kLockLength = 2;

constexpr const char* kFileNames[] = {"MSGIDX.BBS", "MSGTOIDX.BBS", "MSGTXT.BBS", "MSGHDR.BBS",
                                      "MSGINFO.BBS"};
constexpr size_t kRecordSizes[] = {MsgIdxRecord::kSize, MsgToIdxRecord::kSize, TextBlock::kSize,
                                   MsgHdrRecord::kSize, MsgInfoRecord::kSize};

// A lock answer of 1 means the file system keeps no locks (DOS: file sharing not loaded);
// the update then proceeds unlocked, as it would on a single machine.
bool LockTaken(ResultCode r) { return r.ok() || r == dos::kInvalidFunction; }

// The open-time test of a base: MSGINFO.BBS is one record, and MSGHDR.BBS, MSGIDX.BBS and
// MSGTOIDX.BBS hold the same number of whole records (a partial record at the end is not
// counted).
bool SizesAgree(int64_t info, int64_t hdr, int64_t idx, int64_t toIdx) {
  if (info != static_cast<int64_t>(MsgInfoRecord::kSize) || hdr < 0 || idx < 0 || toIdx < 0) {
    return false;
  }
  const int64_t headers = hdr / static_cast<int64_t>(MsgHdrRecord::kSize);
  return idx / static_cast<int64_t>(MsgIdxRecord::kSize) == headers &&
         toIdx / static_cast<int64_t>(MsgToIdxRecord::kSize) == headers;
}

std::string PadOrCut(std::string_view s, size_t width) {
  if (s.size() >= width) return std::string(s.substr(0, width));
  return std::string(width - s.size(), '0') + std::string(s);
}

}  // namespace

HudsonArea::~HudsonArea() { CloseAllQuietly(); }

void HudsonArea::CloseAllQuietly() {
  if (exportList_.isOpen()) (void)exportList_.Close();
  if (locked_) {
    (void)files_[kInfo].Unlock(kLockStart, kLockLength);
    locked_ = false;
  }
  for (SharedFile& f : files_) {
    if (f.isOpen()) (void)f.Close();
  }
  open_ = false;
}

void HudsonArea::SetLocation(std::string_view location) {
  std::string_view digits = location.substr(0, 3);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  board_ = 0;
  if (!digits.empty() &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    for (char c : digits) board_ = board_ * 10 + (c - '0');
  }
  directory_ = location.size() > 3 ? std::string(location.substr(3, 60)) : std::string();
  if (directory_.size() > kDirectoryCapacity) directory_.resize(kDirectoryCapacity);
  if (!directory_.empty() && directory_.back() != '\\' && directory_.back() != '/') {
    directory_ += '\\';
  }
}

ResultCode HudsonArea::OpenBase() {
  if (open_) return ResultCode::Success();
  // The counters have no slot for such a board: refuse it before anything is made.
  if (board_ < 1 || board_ > hudson::kBoardCount) return msgbase::kBoardOutOfRange;

  // A directory without MSGINFO.BBS gets a new base (unless other files of a base are there);
  // one whose MSGINFO.BBS is shorter than its record is being made, or its maker died, and is
  // finished under the lock. A maker that failed removes its files: then look again.
  ResultCode made = msgbase::kBaseMadeByOther;
  for (int round = 0; round < kShareRetryCount && made == msgbase::kBaseMadeByOther; ++round) {
    made = ResultCode::Success();
    const int64_t infoSize = FileSizeOf(FileName("MSGINFO.BBS"));
    if (infoSize >= static_cast<int64_t>(MsgInfoRecord::kSize)) break;  // a base, made
    if (infoSize < 0) {
      bool others = false;
      for (const char* name : {"MSGHDR.BBS", "MSGTXT.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS"}) {
        others = others || FileExists(FileName(name));
      }
      if (!others) {
        made = CreateBase();
        if (made.ok()) break;
        if (made != msgbase::kBaseMadeByOther) return made;
      } else if (!FileExists(FileName("MSGINFO.BBS"))) {
        // A maker creates MSGINFO.BBS before the others and removes it after them: it was
        // not made meanwhile, and without it the others are no base.
        return msgbase::kInconsistentBase;
      }
    }
    made = FinishNewBase();
  }
  if (!made.ok()) return made == msgbase::kBaseMadeByOther ? msgbase::kInconsistentBase : made;

  ResultCode result;
  for (int i = 0; i < kFileCount; ++i) {
    ResultCode r = SharedFile::Open(FileName(kFileNames[i]), ShareMode::kReadWrite, files_[i]);
    if (!r.ok() && result.ok()) result = r;
  }
  // A file of the base that is not there makes it no base (rather than a failed open).
  if (!result.ok() && !AllFilesExist()) result = msgbase::kInconsistentBase;
  if (result.ok() && !SizesAgree(files_[kInfo].Size(), files_[kHdr].Size(), files_[kIdx].Size(),
                                 files_[kToIdx].Size())) {
    // Another writer may be half way through its save, or one died in it: under the lock the
    // sizes are looked at again, and what an interrupted save left is repaired.
    if (LockBase()) {
      result = RepairInterruptedSave(RepairFiles(false), counters_.view());
      (void)ReleaseLock();
    } else {
      result = msgbase::kInconsistentBase;
    }
  }
  if (result.ok()) result = ReadCounters();
  if (!result.ok()) {
    CloseAllQuietly();
    return result;
  }
  open_ = true;
  return result;
}

ResultCode HudsonArea::CloseBase() {
  if (!open_) return ResultCode::Success();
  if (locked_) ReleaseLock();
  ResultCode result;
  for (int i = 0; i < kFileCount; ++i) {
    if (!files_[i].isOpen()) continue;
    ResultCode r = files_[i].Close();
    if (result.ok()) result = r;
  }
  open_ = false;
  return result;
}

ResultCode HudsonArea::CreateBase() {
  if (!directory_.empty()) {
    (void)MakeDirectoryPath(directory_);
    if (!DirectoryExists(directory_)) return 1;
  }
  // MSGINFO.BBS is created first, exclusively, and its update lock is held while the rest is
  // made: of several writers finding no base at the same moment exactly one makes it, and the
  // others wait for its lock (FinishNewBase). Its counters are written last, so a MSGINFO.BBS
  // shorter than its record marks a base still being made, or one whose maker died: nobody
  // holds its lock then, and the next writer finishes it.
  SharedFile info;
  ResultCode result = SharedFile::CreateNew(FileName("MSGINFO.BBS"), info);
  if (result == dos::kFileExists) return msgbase::kBaseMadeByOther;
  if (!result.ok()) return result;
  // Refused: a writer that found the new file first makes the rest.
  if (!LockTaken(info.Lock(kLockStart, kLockLength))) return msgbase::kBaseMadeByOther;
  std::vector<int> made = {kInfo};
  result = MakeMissingFiles(info, &made);
  if (!result.ok()) {
    // A half-made base would be finished by the next writer; one that cannot be made (no
    // room, no rights) is better not there at all. Only what this writer made goes, MSGINFO.BBS
    // last, before its lock is released; a writer waiting for the lock then finds the file gone
    // and looks again.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      (void)DeleteFile(FileName(kFileNames[*it]));
    }
  }
  (void)info.Unlock(kLockStart, kLockLength);
  (void)info.Close();
  return result;
}

ResultCode HudsonArea::FinishNewBase() {
  if (FileSizeOf(FileName("MSGINFO.BBS")) >= static_cast<int64_t>(MsgInfoRecord::kSize)) {
    return ResultCode::Success();
  }
  SharedFile info;
  ResultCode result = SharedFile::Open(FileName("MSGINFO.BBS"), ShareMode::kReadWrite, info);
  if (result == dos::kFileNotFound) return msgbase::kBaseMadeByOther;
  if (!result.ok()) return result;
  // A maker at work holds the lock until the base is whole; a dead one holds nothing.
  if (!LockTaken(info.Lock(kLockStart, kLockLength))) return msgbase::kLockRefused;
  result = info.StillNamed() ? MakeMissingFiles(info, nullptr) : msgbase::kBaseMadeByOther;
  (void)info.Unlock(kLockStart, kLockLength);
  (void)info.Close();
  return result;
}

ResultCode HudsonArea::MakeMissingFiles(SharedFile& info, std::vector<int>* made) {
  int64_t infoSize = 0;
  if (ResultCode r = info.GetSize(infoSize); !r.ok()) return r;
  if (infoSize >= static_cast<int64_t>(MsgInfoRecord::kSize)) return ResultCode::Success();
  for (int i : {kIdx, kToIdx, kHdr, kTxt}) {
    const std::string name = FileName(kFileNames[i]);
    const int64_t size = FileSizeOf(name);
    // A base still being made holds no message yet: anything else is no new base.
    if (size > 0) return msgbase::kInconsistentBase;
    if (size == 0) continue;
    SharedFile file;
    ResultCode r = SharedFile::CreateNew(name, file);
    if (r == dos::kFileExists) continue;
    if (!r.ok()) return r;
    if (made != nullptr) made->push_back(i);
    if (r = file.Close(); !r.ok()) return r;
  }
  OwnedRecord<MsgInfoRecord> counters;
  counters->setLowMsg(1);
  ResultCode r = info.Seek(0);
  if (r.ok()) r = info.Write(counters.bytes().data(), MsgInfoRecord::kSize);
  if (r.ok()) r = info.Commit();
  return r;
}

bool HudsonArea::AllFilesExist() const {
  for (const char* name : kFileNames) {
    if (!FileExists(FileName(name))) return false;
  }
  return true;
}

HudsonBaseFiles HudsonArea::RepairFiles(bool forSave) {
  HudsonBaseFiles files{files_[kInfo],  files_[kHdr], files_[kIdx],
                        files_[kToIdx], files_[kTxt], directory_};
  if (forSave && WritesExportEntry()) {
    files.saveListName = ExportListLeaf();
    files.saveList = &exportList_;
  }
  return files;
}

ResultCode HudsonArea::ReadCounters() {
  size_t got = 0;
  ResultCode r = files_[kInfo].Seek(0);
  if (r.ok()) r = files_[kInfo].Read(counters_.bytes().data(), MsgInfoRecord::kSize, got);
  if (r.ok() && got != MsgInfoRecord::kSize) r = 1;
  return r;
}

bool HudsonArea::LockBase() {
  if (locked_) return true;
  if (!LockTaken(files_[kInfo].Lock(kLockStart, kLockLength))) return false;
  if (!ReadCounters().ok()) {
    (void)files_[kInfo].Unlock(kLockStart, kLockLength);
    return false;
  }
  locked_ = true;
  return true;
}

bool HudsonArea::WriteCounters() {
  return files_[kInfo].Seek(0).ok() &&
         files_[kInfo].Write(counters_.bytes().data(), MsgInfoRecord::kSize).ok();
}

bool HudsonArea::ReleaseLock() {
  ResultCode unlocked = files_[kInfo].Unlock(kLockStart, kLockLength);
  locked_ = false;
  return LockTaken(unlocked);
}

void HudsonArea::SetDestAddress(const FidoAddress& address) {
  header_->setDestZone(static_cast<uint8_t>(address.zone));
  header_->setDestNet(address.net);
  header_->setDestNode(address.node);
  destPoint_ = address.point;
  if (destPoint_ != 0 && kind_ == MailKind::kNetmail) {
    AppendLine("\x01TOPT " + std::to_string(static_cast<uint16_t>(destPoint_)));
  }
}

void HudsonArea::SetOrigAddress(const FidoAddress& address) {
  header_->setOrigZone(static_cast<uint8_t>(address.zone));
  header_->setOrigNet(address.net);
  header_->setOrigNode(address.node);
  origPoint_ = address.point;
  if (origPoint_ != 0 && kind_ == MailKind::kNetmail) {
    AppendLine(
        "\x01"
        "FMPT " +
        std::to_string(static_cast<uint16_t>(origPoint_)));
  }
}

void HudsonArea::SetSender(std::string_view name) { header_->setWhoFrom(name); }
void HudsonArea::SetRecipient(std::string_view name) { header_->setWhoTo(name); }
void HudsonArea::SetSubject(std::string_view subject) { header_->setSubject(subject); }

void HudsonArea::SetPostDate(std::string_view date) {
  std::string s = PadOrCut(date, 8);
  s[2] = '-';
  s[5] = '-';
  header_->setPostDate(s);
}

void HudsonArea::SetPostTime(std::string_view time) {
  std::string s = PadOrCut(time, 5);
  s[2] = ':';
  header_->setPostTime(s);
}

namespace {
uint8_t WithBit(uint8_t value, uint8_t bit, bool on) {
  return static_cast<uint8_t>(on ? (value | bit) : (value & ~bit));
}
}  // namespace

void HudsonArea::SetLocalFlag(bool on) {
  header_->setMsgAttr(WithBit(header_->msgAttr(), hudson::msgattr::kLocal, on));
}
void HudsonArea::SetPrivate(bool on) {
  header_->setMsgAttr(WithBit(header_->msgAttr(), hudson::msgattr::kPrivate, on));
}
void HudsonArea::SetFileAttach(bool on) {
  header_->setNetAttr(WithBit(header_->netAttr(), hudson::netattr::kFileAttach, on));
}

void HudsonArea::AppendChar(char c) {
  if (block_ >= kMaxTextBlocks && position_ >= static_cast<int>(hudson::kTextPerBlock)) return;
  if (position_ == static_cast<int>(hudson::kTextPerBlock)) {
    text_[(block_ - 1) * TextBlock::kSize] = static_cast<uint8_t>(hudson::kTextPerBlock);
    ++block_;
    position_ = 0;
  }
  auto byte = static_cast<uint8_t>(c);
  if (byte == 13) {
    lastWasCr_ = true;
  } else if (byte != 10 && byte != 0x8D) {
    lastWasCr_ = false;
  }
  ++position_;
  text_[(block_ - 1) * TextBlock::kSize + position_] = byte;
}

void HudsonArea::BeginMessage() {
  block_ = 1;
  position_ = 0;
  lastWasCr_ = true;
  exportPending_ = false;
  text_.fill(0);
  header_.bytes().fill(0);
  header_->setPostTime("00:00");
  header_->setPostDate("00-00-00");
  header_->setWhoTo("* Blank *");
  header_->setWhoFrom("* Blank *");
  header_->setSubject("* Blank *");
}

void HudsonArea::SetMailKind(MailKind kind) { kind_ = kind; }
void HudsonArea::SetExportPending(bool on) { exportPending_ = on; }

bool HudsonArea::WritesExportEntry() const { return exportPending_ && kind_ != MailKind::kLocal; }

const char* HudsonArea::ExportListLeaf() const {
  return kind_ == MailKind::kEchomail ? "ECHOMAIL.BBS" : "NETMAIL.BBS";
}

std::string HudsonArea::ExportListName() const { return FileName(ExportListLeaf()); }

ResultCode HudsonArea::WriteMessage() {
  if (!open_) return dos::kInvalidHandle;
  if (board_ < 1 || board_ > hudson::kBoardCount) return msgbase::kBoardOutOfRange;
  int64_t textSize = 0;
  if (ResultCode r = files_[kTxt].GetSize(textSize); !r.ok()) return r;
  if (textSize / static_cast<int64_t>(TextBlock::kSize) > kMaxBaseBlocks) {
    return msgbase::kTextFileFull;
  }

  if (!lastWasCr_) AppendChar('\r');
  header_->setNumBlocks(static_cast<uint16_t>(block_));
  text_[(block_ - 1) * TextBlock::kSize] = static_cast<uint8_t>(position_);

  namespace attr = hudson::msgattr;
  uint8_t msgAttr = header_->msgAttr();
  switch (kind_) {
    case MailKind::kLocal:
      msgAttr &=
          static_cast<uint8_t>(~(attr::kUnmovedNetmail | attr::kNetmail | attr::kUnmovedEchomail));
      break;
    case MailKind::kEchomail:
      msgAttr &= static_cast<uint8_t>(~(attr::kUnmovedNetmail | attr::kNetmail));
      if (exportPending_) msgAttr |= attr::kUnmovedEchomail;
      break;
    case MailKind::kNetmail:
      msgAttr &= static_cast<uint8_t>(~attr::kUnmovedEchomail);
      msgAttr |= attr::kNetmail;
      if (exportPending_) msgAttr |= attr::kUnmovedNetmail;
      break;
  }
  header_->setMsgAttr(msgAttr);
  header_->setBoard(static_cast<uint8_t>(board_));

  bool tookLock = false;
  if (!locked_) {
    if (!LockBase()) return msgbase::kLockRefused;
    tookLock = true;
  }

  // Whatever a writer that died in its save, or a power cut in its commit, left is repaired
  // first (hudson_repair.h); the repair leaves the export list this save writes open for it.
  if (ResultCode repaired = RepairInterruptedSave(RepairFiles(true), counters_.view());
      !repaired.ok()) {
    if (exportList_.isOpen()) (void)exportList_.Close();
    if (tookLock) ReleaseLock();
    return repaired;
  }
  const OwnedRecord<MsgInfoRecord> before = counters_;
  int64_t sizes[kFileCount] = {-1, -1, -1, -1, -1};
  int64_t exportSize = kExportUntouched;
  ResultCode result = AppendRecords(sizes, exportSize);
  bool countersTried = false;
  if (result.ok() && tookLock) {
    countersTried = true;
    if (!WriteCounters()) result = msgbase::kLockRefused;
  }
  // Everything the save wrote reaches the disk in one commit, in which a power cut may leave
  // any part of it: the repair takes back whatever of an unfinished save it finds
  // (hudson_repair.h). A commit that fails is a failed save like a failed write, and is undone
  // the same way.
  if (result.ok()) result = CommitWrittenFiles(countersTried);
  if (exportList_.isOpen()) {
    const ResultCode closed = exportList_.Close();
    if (result.ok()) result = closed;
  }
  if (!result.ok()) {
    // The records must not stay without counters that count them: they go again, and
    // counters that may be written already are put back as found, before the lock is released.
    UndoAppend(sizes, exportSize);
    counters_ = before;
    if (countersTried) (void)WriteCounters();
    if (tookLock) ReleaseLock();
    return result;
  }
  // The message and its counters are on disk. A lock that would not come off now comes off
  // when CloseBase closes MSGINFO.BBS, so the save still counts as done.
  if (tookLock) (void)ReleaseLock();
  return ResultCode::Success();
}

ResultCode HudsonArea::CommitWrittenFiles(bool withCounters) {
  std::vector<SharedFile*> written = {&files_[kTxt], &files_[kHdr], &files_[kToIdx], &files_[kIdx]};
  if (exportList_.isOpen()) written.push_back(&exportList_);
  if (withCounters) written.push_back(&files_[kInfo]);
  return CommitTogether(written);
}

ResultCode HudsonArea::AppendRecords(int64_t (&sizes)[kFileCount], int64_t& exportSize) {
  for (int i : {kIdx, kToIdx, kTxt, kHdr}) {
    if (ResultCode r = files_[i].GetSize(sizes[i]); !r.ok()) return r;
  }
  // Other writers may have changed the base since it was opened: check it again under the
  // lock, so that nothing is appended to record files that no longer line up.
  const int64_t headers = sizes[kHdr] / static_cast<int64_t>(MsgHdrRecord::kSize);
  for (int i : {kIdx, kToIdx, kHdr}) {
    if (sizes[i] % static_cast<int64_t>(kRecordSizes[i]) != 0 ||
        sizes[i] / static_cast<int64_t>(kRecordSizes[i]) != headers) {
      return msgbase::kInconsistentBase;
    }
  }
  if (sizes[kTxt] / static_cast<int64_t>(TextBlock::kSize) > kMaxBaseBlocks) {
    return msgbase::kTextFileFull;
  }
  if (counters_->highMsg() == UINT16_MAX || headers > UINT16_MAX) {
    return msgbase::kNumbersExhausted;
  }

  // A text file that ends inside a block gets the text at the next whole block.
  const int64_t firstBlock =
      (sizes[kTxt] + static_cast<int64_t>(TextBlock::kSize) - 1) / TextBlock::kSize;
  const auto number = static_cast<uint16_t>(counters_->highMsg() + 1);
  header_->setStartBlock(static_cast<uint16_t>(firstBlock));
  header_->setMsgNum(number);

  // The text first, then the records that name it, so that a writer killed between two
  // writes leaves no header that points at text that is not there. (A power cut before the
  // commit has finished may leave one; the repair takes such a header back.)
  ResultCode r = files_[kTxt].Seek(static_cast<uint64_t>(firstBlock) * TextBlock::kSize);
  if (r.ok()) r = files_[kTxt].Write(text_.data(), static_cast<size_t>(block_) * TextBlock::kSize);
  if (!r.ok()) return r;

  r = files_[kHdr].Seek(static_cast<uint64_t>(sizes[kHdr]));
  if (r.ok()) r = files_[kHdr].Write(header_.bytes().data(), MsgHdrRecord::kSize);
  if (!r.ok()) return r;

  // The to-name exactly as the header holds it, length byte and all.
  r = files_[kToIdx].Seek(static_cast<uint64_t>(sizes[kToIdx]));
  if (r.ok()) r = files_[kToIdx].Write(header_.bytes().data() + 42, MsgToIdxRecord::kSize);
  if (!r.ok()) return r;

  OwnedRecord<MsgIdxRecord> idx;
  idx->setMsgNum(number);
  idx->setBoard(static_cast<uint8_t>(board_));
  r = files_[kIdx].Seek(static_cast<uint64_t>(sizes[kIdx]));
  if (r.ok()) r = files_[kIdx].Write(idx.bytes().data(), MsgIdxRecord::kSize);
  if (!r.ok()) return r;

  if (WritesExportEntry()) {
    r = AppendExportEntry(static_cast<uint16_t>(headers), exportSize);
    if (!r.ok()) return r;
  }

  counters_->setHighMsg(number);
  counters_->setTotalActive(static_cast<uint16_t>(counters_->totalActive() + 1));
  counters_->setActiveOnBoard(board_, static_cast<uint16_t>(counters_->activeOnBoard(board_) + 1));
  return ResultCode::Success();
}

ResultCode HudsonArea::AppendExportEntry(uint16_t recordNumber, int64_t& exportSize) {
  // The repair left the list open when it is there, by whatever case of its name.
  ResultCode r;
  if (exportList_.isOpen()) {
    if (r = exportList_.GetSize(exportSize); !r.ok()) {
      exportSize = kExportUntouched;
      return r;
    }
  } else {
    r = SharedFile::Create(ExportListName(), exportList_);
    if (!r.ok()) return r;
    exportSize = kExportCreated;
  }
  uint8_t entry[hudson::kExportEntrySize];
  StoreU16(entry, recordNumber);
  r = exportList_.Seek(static_cast<uint64_t>(std::max<int64_t>(exportSize, 0)));
  if (r.ok()) r = exportList_.Write(entry, sizeof entry);
  return r;
}

void HudsonArea::UndoAppend(const int64_t (&sizes)[kFileCount], int64_t exportSize) {
  for (int i : {kIdx, kToIdx, kTxt, kHdr}) {
    if (sizes[i] >= 0) (void)files_[i].Truncate(static_cast<uint64_t>(sizes[i]));
  }
  const std::string name = ExportListName();
  if (exportSize == kExportCreated) {
    (void)DeleteFile(name);
  } else if (exportSize >= 0) {
    SharedFile list;
    if (SharedFile::Open(name, ShareMode::kReadWrite, list).ok()) {
      (void)list.Truncate(static_cast<uint64_t>(exportSize));
      (void)list.Close();
    }
  }
}

}  // namespace kivo
