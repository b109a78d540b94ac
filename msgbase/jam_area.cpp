#include "msgbase/jam_area.h"

#include <cstring>

#include "common/dates.h"
#include "msgbase/jam_crc.h"
#include "msgbase/jam_repair.h"
#include "platform/commit_together.h"
#include "platform/dos_error.h"

namespace kivo {

namespace {

using jam::BaseHeader;
using jam::IndexRecord;
using jam::MessageHeader;
using jam::SubfieldHead;

constexpr uint32_t kLockStart = 0;
constexpr uint32_t kLockLength = 1;

bool LockTaken(ResultCode r) { return r.ok() || r == dos::kInvalidFunction; }

std::string_view TrimChar(std::string_view s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeadingChar(std::string_view s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
  return s;
}

std::string_view From(std::string_view s, size_t index) {
  return index < s.size() ? s.substr(index) : std::string_view();
}

std::string_view Cut(std::string_view s, size_t width) { return s.substr(0, width); }

// The value of a kludge behind its keyword: leading colons and surrounding blanks removed.
std::string_view KludgeValue(std::string_view line, size_t keywordLength) {
  return TrimChar(TrimLeadingChar(From(line, keywordLength), ':'), ' ');
}

// The number in `s` at [pos, pos + 2); 0 when that is not a number.
int TwoDigitField(std::string_view s, size_t pos) {
  std::string_view part = TrimChar(From(s, pos).substr(0, 2), ' ');
  if (part.empty()) return 0;
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

uint32_t NowAsUnixTime() {
  PackedDateTime now = CurrentPackedTime();
  int year = static_cast<int>(now >> 25) + 1980;
  int month = static_cast<int>((now >> 21) & 0x0F);
  int day = static_cast<int>((now >> 16) & 0x1F);
  int hour = static_cast<int>((now >> 11) & 0x1F);
  int minute = static_cast<int>((now >> 5) & 0x3F);
  int second = static_cast<int>(now & 0x1F) * 2;
  return UnixTime(year, month, day, hour, minute, second);
}

}  // namespace

JamArea::~JamArea() {
  CloseAllQuietly();
  text_.Reset();
}

void JamArea::CloseAllQuietly() {
  if (lockCount_ > 0) ReleaseLock();
  for (SharedFile* f : {&jhr_, &jdt_, &jdx_}) {
    if (f->isOpen()) (void)f->Close();
  }
  open_ = false;
}

void JamArea::SetLocation(std::string_view location) {
  basePath_ = std::string(Cut(location, kPathCapacity));
}

ResultCode JamArea::OpenBase() {
  if (open_) return ResultCode::Success();
  lockCount_ = 0;
  ResultCode r = SharedFile::Open(basePath_ + ".JHR", ShareMode::kReadWrite, jhr_);
  if (r.ok()) r = ReadBaseHeader();
  if (r.ok()) r = SharedFile::Open(basePath_ + ".JDT", ShareMode::kReadWrite, jdt_);
  if (r.ok()) r = SharedFile::Open(basePath_ + ".JDX", ShareMode::kReadWrite, jdx_);
  if (!r.ok()) {
    CloseAllQuietly();
    return r;
  }
  open_ = true;
  return r;
}

ResultCode JamArea::CloseBase() {
  if (!open_) return ResultCode::Success();
  if (lockCount_ > 0) ReleaseLock();
  ResultCode result;
  for (SharedFile* f : {&jhr_, &jdt_, &jdx_}) {
    if (!f->isOpen()) continue;
    ResultCode r = f->Close();
    if (result.ok()) result = r;
  }
  open_ = false;
  return result;
}

ResultCode JamArea::ReadBaseHeader() {
  size_t got = 0;
  ResultCode r = jhr_.Seek(0);
  if (r.ok()) r = jhr_.Read(baseHeader_.bytes().data(), BaseHeader::kSize, got);
  // Anything but a whole base header is no JAM base, and nothing may be appended to it.
  if (r.ok() && (got != BaseHeader::kSize || !baseHeader_->hasSignature())) r = dos::kReadFault;
  return r;
}

ResultCode JamArea::WriteBaseHeader() {
  ResultCode r = jhr_.Seek(0);
  if (r.ok()) r = jhr_.Write(baseHeader_.bytes().data(), BaseHeader::kSize);
  return r;
}

void JamArea::ReleaseLock() {
  (void)jhr_.Unlock(kLockStart, kLockLength);
  lockCount_ = 0;
}

bool JamArea::LockBase() {
  if (lockCount_ > 0) {
    ++lockCount_;
    return true;
  }
  if (!LockTaken(jhr_.Lock(kLockStart, kLockLength))) return false;
  if (!ReadBaseHeader().ok()) {
    (void)jhr_.Unlock(kLockStart, kLockLength);
    return false;
  }
  lockCount_ = 1;
  return true;
}

void JamArea::SetDestAddress(const FidoAddress& address) { dest_ = address; }
void JamArea::SetOrigAddress(const FidoAddress& address) { orig_ = address; }
void JamArea::SetSender(std::string_view name) { sender_ = Cut(name, kNameCapacity); }
void JamArea::SetRecipient(std::string_view name) { receiver_ = Cut(name, kNameCapacity); }
void JamArea::SetSubject(std::string_view subject) { subject_ = Cut(subject, kSubjectCapacity); }
void JamArea::SetPostDate(std::string_view date) { postDate_ = Cut(date, 8); }
void JamArea::SetPostTime(std::string_view time) { postTime_ = Cut(time, 5); }

namespace {
uint32_t WithBit(uint32_t value, uint32_t bit, bool on) { return on ? value | bit : value & ~bit; }
}  // namespace

void JamArea::SetLocalFlag(bool on) {
  header_->setAttribute(WithBit(header_->attribute(), jam::attr::kLocal, on));
}
void JamArea::SetPrivate(bool on) {
  header_->setAttribute(WithBit(header_->attribute(), jam::attr::kPrivate, on));
}
void JamArea::SetFileAttach(bool on) {
  header_->setAttribute(WithBit(header_->attribute(), jam::attr::kFileAttach, on));
}

void JamArea::AppendChar(char c) {
  if (c == '\r') {
    lineOpen_ = false;
  } else if (c != '\n') {
    lineOpen_ = true;
  }
  text_.Append(c);
}

void JamArea::AddSubfield(std::array<uint8_t, kSubfieldArea>& area, size_t& length, uint16_t id,
                          std::string_view value) {
  if (length + SubfieldHead::kSize + value.size() >= kSubfieldArea) return;
  SubfieldHead head(area.data() + length, SubfieldHead::kSize);
  std::memset(head.data(), 0, SubfieldHead::kSize);
  head.setId(id);
  head.setDataLen(static_cast<uint32_t>(value.size()));
  std::memcpy(area.data() + length + SubfieldHead::kSize, value.data(), value.size());
  length += SubfieldHead::kSize + value.size();
}

void JamArea::AppendControlLine(std::string_view line) {
  std::string_view s = line;
  if (!s.empty() && s.front() == '\x01') s.remove_prefix(1);
  auto starts = [&](std::string_view keyword) { return s.substr(0, keyword.size()) == keyword; };

  if (starts("PID")) {
    AddSubfield(subfields_, subfieldLen_, jam::subfield::kPid, Cut(KludgeValue(s, 3), 40));
  } else if (starts("MSGID")) {
    std::string_view value = Cut(KludgeValue(s, 5), 100);
    AddSubfield(subfields_, subfieldLen_, jam::subfield::kMsgId, value);
    header_->setMsgIdCrc(JamCrc(value));
  } else if (starts("INTL") || starts("TOPT") || starts("FMPT")) {
    // The addresses travel in the address subfields.
  } else if (starts("REPLY")) {
    // Taken from behind the keyword, like every other kludge, so that "REPLY:2:280/1 ..."
    // keeps its zone.
    std::string_view value = Cut(KludgeValue(s, 5), 100);
    AddSubfield(subfields_, subfieldLen_, jam::subfield::kReplyId, value);
    header_->setReplyCrc(JamCrc(value));
  } else if (starts("PATH")) {
    AddSubfield(subfields_, subfieldLen_, jam::subfield::kPath2d, KludgeValue(s, 4));
  } else {
    AddSubfield(subfields_, subfieldLen_, jam::subfield::kFtsKludge, TrimChar(s, ' '));
  }
}

void JamArea::BeginMessage() {
  text_.Reset();
  lineOpen_ = false;
  header_.bytes().fill(0);
  subfields_.fill(0);
  subfieldLen_ = 0;
  header_->setMsgIdCrc(jam::kNoCrc);
  header_->setReplyCrc(jam::kNoCrc);
  header_->setPasswordCrc(jam::kNoCrc);
  sender_.clear();
  receiver_.clear();
  subject_.clear();
  orig_ = FidoAddress{};
  dest_ = FidoAddress{};
  PackedDateTime now = CurrentPackedTime();
  postDate_ = FormatPostDate(now);
  postTime_ = Cut(FormatPostTime(now), 5);
}

void JamArea::SetMailKind(MailKind kind) { kind_ = kind; }

ResultCode JamArea::WriteMessage() {
  if (!open_) return dos::kInvalidHandle;
  if (lineOpen_) {
    AppendChar('\r');
    AppendChar('\n');
  }
  // A text that did not reach its temporary file whole is not posted.
  if (text_.error() != 0) {
    ResultCode lost = text_.error();
    text_.Reset();
    return lost;
  }

  namespace attr = jam::attr;
  header_->setSignature();
  header_->setRevision(1);
  uint32_t attributes =
      header_->attribute() & ~(attr::kTypeLocal | attr::kTypeEcho | attr::kTypeNet);
  switch (kind_) {
    case MailKind::kLocal:
      attributes |= attr::kTypeLocal;
      break;
    case MailKind::kEchomail:
      attributes |= attr::kTypeEcho;
      break;
    case MailKind::kNetmail:
      attributes |= attr::kTypeNet;
      break;
  }
  header_->setAttribute(attributes);
  header_->setDateProcessed(NowAsUnixTime());
  int year = TwoDigitField(postDate_, 6);
  year += year < 80 ? 2000 : 1900;
  header_->setDateWritten(UnixTime(year, TwoDigitField(postDate_, 0), TwoDigitField(postDate_, 3),
                                   TwoDigitField(postTime_, 0), TwoDigitField(postTime_, 3), 0));

  if (!LockBase()) {
    text_.Reset();
    return msgbase::kLockRefused;
  }
  // Whatever a writer that died in its save left is repaired first (jam_repair.h).
  JamFileSizes sizes;
  ResultCode result = RepairInterruptedSave({jhr_, jdt_, jdx_}, baseHeader_.view(), sizes);
  const OwnedRecord<BaseHeader> before = baseHeader_;
  const bool appending = result.ok();
  // The writes go in the order of jam_repair.h (the text, the header, the base header with the
  // counters raised, the index record that makes the message), so that a writer killed between
  // two of them leaves what the repair cuts. One commit of the three files follows: a power
  // cut before it has ended may leave any part of the writes on disk, and the repair takes
  // every such part back too. A commit that fails is a failed save like a failed write, and is
  // undone the same way.
  if (result.ok()) result = AppendMessage(sizes);
  bool headerTried = false;
  if (result.ok()) {
    baseHeader_->setActiveMsgs(baseHeader_->activeMsgs() + 1);
    baseHeader_->setModCounter(baseHeader_->modCounter() + 1);
    headerTried = true;
    result = WriteBaseHeader();
  }
  if (result.ok()) result = AppendIndexRecord(sizes);
  if (result.ok()) {
    SharedFile* const written[] = {&jdt_, &jhr_, &jdx_};
    result = CommitTogether(written);
  }
  if (!result.ok() && appending) {
    // The counters must count what the files hold: the message goes again, and a base header
    // written already is put back as it was found. Its commit is tried, but the files as they
    // read are what counts here: should a power cut bring back counters of the save all the same,
    // the next process's first repair of the base counts them afresh (jam_repair.h).
    baseHeader_ = before;
    bool countersAsFound = !headerTried;
    if (headerTried && WriteBaseHeader().ok()) {
      countersAsFound = true;
      (void)jhr_.Commit();
    }
    UndoAppend(sizes, countersAsFound);
  }
  ReleaseLock();
  text_.Reset();
  return result;
}

ResultCode JamArea::AppendMessage(const JamFileSizes& sizes) {
  if (sizes.jdx % static_cast<int64_t>(IndexRecord::kSize) != 0) {
    return msgbase::kInconsistentBase;
  }

  // The subfields of this save: those of the control lines, then names, subject, addresses.
  std::array<uint8_t, kSubfieldArea> area = subfields_;
  size_t length = subfieldLen_;
  namespace sf = jam::subfield;
  // The index names the receiver as the header stores it: none when its subfield is dropped.
  std::string_view storedReceiver;
  if (!receiver_.empty()) {
    const size_t before = length;
    AddSubfield(area, length, sf::kReceiverName, receiver_);
    if (length != before) storedReceiver = receiver_;
  }
  if (!sender_.empty()) AddSubfield(area, length, sf::kSenderName, sender_);
  if (!subject_.empty()) {
    bool request = (header_->attribute() & jam::attr::kFileRequest) != 0;
    AddSubfield(area, length, request ? sf::kFileRequest : sf::kSubject, subject_);
  }
  if (dest_ != FidoAddress{}) AddSubfield(area, length, sf::kDAddress, FormatFidoAddress(dest_));
  if (orig_ != FidoAddress{}) AddSubfield(area, length, sf::kOAddress, FormatFidoAddress(orig_));

  const uint64_t headerEnd = static_cast<uint64_t>(sizes.jhr) + MessageHeader::kSize + length;
  const uint64_t textEnd = static_cast<uint64_t>(sizes.jdt) + text_.length();
  if (headerEnd > UINT32_MAX || textEnd > UINT32_MAX) return msgbase::kTextFileFull;

  header_->setSubfieldLen(static_cast<uint32_t>(length));
  header_->setTextOffset(static_cast<uint32_t>(sizes.jdt));
  header_->setTextLen(text_.length());
  header_->setMessageNumber(baseHeader_->baseMsgNum() +
                            static_cast<uint32_t>(sizes.jdx / IndexRecord::kSize));

  ResultCode r = jdt_.Seek(static_cast<uint64_t>(sizes.jdt));
  if (r.ok()) r = text_.WriteTo(jdt_);
  if (!r.ok()) return r;

  // The header behind the text it names; its index record comes last (AppendIndexRecord).
  std::array<uint8_t, MessageHeader::kSize + kSubfieldArea> record;
  std::memcpy(record.data(), header_.bytes().data(), MessageHeader::kSize);
  std::memcpy(record.data() + MessageHeader::kSize, area.data(), length);
  r = jhr_.Seek(static_cast<uint64_t>(sizes.jhr));
  if (r.ok()) r = jhr_.Write(record.data(), MessageHeader::kSize + length);
  if (r.ok()) indexCrc_ = JamCrc(storedReceiver);
  return r;
}

ResultCode JamArea::AppendIndexRecord(const JamFileSizes& sizes) {
  OwnedRecord<IndexRecord> index;
  index->setUserCrc(indexCrc_);
  index->setHeaderOffset(static_cast<uint32_t>(sizes.jhr));
  ResultCode r = jdx_.Seek(static_cast<uint64_t>(sizes.jdx));
  if (r.ok()) r = jdx_.Write(index.bytes().data(), IndexRecord::kSize);
  return r;
}

void JamArea::UndoAppend(const JamFileSizes& sizes, bool countersAsFound) {
  // The index record first: without it the message is none. A header whose counters could not
  // be put back stays behind, unnamed, for the next writer's repair, which cuts it and counts
  // the messages afresh (jam_repair.h); cut away, nothing would tell that the counters are off.
  (void)jdx_.Truncate(static_cast<uint64_t>(sizes.jdx));
  if (!countersAsFound) return;
  (void)jhr_.Truncate(static_cast<uint64_t>(sizes.jhr));
  (void)jdt_.Truncate(static_cast<uint64_t>(sizes.jdt));
}

}  // namespace kivo
