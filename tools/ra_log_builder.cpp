/*
 * Collects log lines in memory and turns them into text only when Text, WriteTo or AppendTo asks
 * for it. The event methods end in Line or Tagged, which build the prefix from the builder's
 * clock, store the finished line and only then advance the clock. Raw and Blank store a line
 * without prefix and leave the clock alone. A call to At therefore affects the lines added after
 * it, not those already stored.
 */
#include "tools/ra_log_builder.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace kivo {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The remainder keeps the field at two columns, which the fixed prefix width relies on: node 101
// gives "01", where "%02d" alone would give three digits.
std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// Where KIVO cuts an upload and a password line: the prefix of the "on-line at" line plus
// the lead text (23 + 16 and 23 + 22 in log style 0).
static_assert(RaLogBuilder::kUploadLead.size() == 39 - 23);
static_assert(RaLogBuilder::kPasswordLead.size() == 45 - 23);

// The program tag in its four columns.
std::string TagField(std::string_view tag) {
  // Cuts a long tag and pads a short one, so the text behind the prefix keeps its column: "JCQWK"
  // gives "JCQW", "QW" gives "QW" and two blanks.
  std::string field(tag.substr(0, 4));
  field.resize(4, ' ');
  return field;
}

void WriteText(const std::filesystem::path& file, const std::string& text, bool append) {
  // Binary mode keeps the line ends as the caller gave them; a text stream on Windows would turn
  // each LF into CR LF.
  std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A failed open leaves the stream in a failed state and the write then does nothing, so this one
  // check covers both the open and the write.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

RaLogBuilder::RaLogBuilder(uint8_t logStyle, int node) : style_(logStyle), node_(node) {}

RaLogBuilder& RaLogBuilder::At(int day, int month, int hour, int minute, int second) {
  day_ = day;
  month_ = month;
  hour_ = hour;
  minute_ = minute;
  second_ = second;
  return *this;
}

std::string RaLogBuilder::Time() const {
  return TwoDigits(hour_) + ":" + TwoDigits(minute_) + ":" + TwoDigits(second_);
}

// Carries from seconds up to the month and stops at the first unit that does not overflow. From 28
// Dec 23:59:57 the seconds reach 62 and become 2, minute and hour wrap to 0, day 29 becomes 1 and
// month 12 becomes 12 % 12 + 1 = 1, giving 1 Jan 00:00:02.
void RaLogBuilder::Advance() {
  second_ += 5;
  if (second_ < 60) return;
  second_ -= 60;
  if (++minute_ < 60) return;
  minute_ = 0;
  if (++hour_ < 24) return;
  hour_ = 0;
  // Months count as 28 days here, so no table of month lengths is needed. A later day set through
  // At stays until midnight: 31 Jan is followed by 1 Feb.
  if (++day_ <= 28) return;
  day_ = 1;
  month_ = month_ % 12 + 1;
}

std::string RaLogBuilder::Prefix(char marker) const {
  const std::string tag = "RA" + TwoDigits(node_);
  switch (style_) {
    case 0:
      // Adding 11 before the remainder maps months 1 to 12 onto indexes 0 to 11 (12 gives 23 % 12
      // = 11, "Dec") and keeps month 0 or 13 inside the table.
      return std::string(1, marker) + " " + TwoDigits(day_) + "-" + kMonths[(month_ + 11) % 12] +
             " " + Time() + " " + TagField(tag) + " ";
    case 1:
      return std::string(1, marker) + " " + Time() + "  ";
    default:
      return {};
  }
}

RaLogBuilder& RaLogBuilder::Tagged(char marker, std::string_view tag, std::string_view text) {
  std::string prefix = Prefix(marker);
  // Counted from 0, the tag lies in columns 18 to 21, behind marker, date and time. Only style 0
  // has it; in the 12 characters of style 1 a replace at 18 would throw std::out_of_range.
  if (style_ == 0) prefix.replace(18, 4, TagField(tag));
  lines_.push_back(prefix + std::string(text));
  Advance();
  return *this;
}

RaLogBuilder& RaLogBuilder::Line(char marker, std::string_view text) {
  lines_.push_back(Prefix(marker) + std::string(text));
  Advance();
  return *this;
}

RaLogBuilder& RaLogBuilder::Raw(std::string_view text) {
  lines_.emplace_back(text);
  return *this;
}

RaLogBuilder& RaLogBuilder::Blank() { return Raw(""); }

// The empty line and the start line take no time, so the "on-line at" line carries the very moment
// set by At.
RaLogBuilder& RaLogBuilder::Session(std::string_view name, int bps) {
  Blank();
  Raw("----------  " + TwoDigits(day_) + " " + kMonths[(month_ + 11) % 12] + ", RemoteAccess 2.62");
  return Line('+', std::string(name) + " on-line at " + std::to_string(bps) + " bps");
}

RaLogBuilder& RaLogBuilder::NewUser() { return Line(':', "Completed new-user questionnaire"); }

RaLogBuilder& RaLogBuilder::NameNotInUserFile() { return Line('!', "Name not in user file"); }

RaLogBuilder& RaLogBuilder::IncorrectPassword(std::string_view password) {
  return Line('!', std::string(kPasswordLead) + std::string(password) + "\"");
}

RaLogBuilder& RaLogBuilder::MaximumPasswordAttempts() {
  return Line('!', "Exceeded maximum password attempts");
}

RaLogBuilder& RaLogBuilder::Upload(std::string_view path, std::string_view protocol) {
  // The path starts 10 characters plus the protocol's length behind the prefix: 16 for "ZModem",
  // but 18 for "Ymodem-G".
  return Line(':', "Upload [" + std::string(protocol) + "] " + std::string(path));
}

RaLogBuilder& RaLogBuilder::EndOfFileAttaches() { return Line(':', "End of file attaches"); }

RaLogBuilder& RaLogBuilder::MessagePosted(int number, int area) {
  return Line(':',
              "Message #" + std::to_string(number) + " posted in area " + std::to_string(area));
}

RaLogBuilder& RaLogBuilder::DosShell(std::string_view detail) {
  return Line(':', "DOS shell : " + std::string(detail));
}

RaLogBuilder& RaLogBuilder::ExitToDos(std::string_view detail) {
  // Time() is read before Line advances the clock, so the time in the text equals the one in the
  // prefix.
  return Line(':', "Exit to DOS at " + Time() + ", " + std::string(detail));
}

RaLogBuilder& RaLogBuilder::ReturnFromDos() { return Line(':', "Returned from DOS"); }

RaLogBuilder& RaLogBuilder::DoorLine(std::string_view tag, std::string_view text) {
  return Tagged(':', tag, text);
}

RaLogBuilder& RaLogBuilder::JcQwk(std::string_view text) {
  return DoorLine("JCQW", "JC-QWK " + std::string(text));
}

RaLogBuilder& RaLogBuilder::Info(std::string_view text) { return Line(':', text); }

RaLogBuilder& RaLogBuilder::LostCarrier() { return Line('!', "Lost carrier"); }

RaLogBuilder& RaLogBuilder::Logoff() { return Line('+', "User requested to terminate"); }

RaLogBuilder& RaLogBuilder::TimeLimitExceeded() { return Line('!', "Timelimit exceeded"); }

RaLogBuilder& RaLogBuilder::InactivityTimeout() { return Line('!', "Inactivity timeout"); }

std::string RaLogBuilder::Text(std::string_view lineEnd, bool finalLineEnd) const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    if (finalLineEnd || i + 1 < lines_.size()) text += lineEnd;
  }
  return text;
}

void RaLogBuilder::WriteTo(const std::filesystem::path& file, std::string_view lineEnd,
                           bool finalLineEnd) const {
  WriteText(file, Text(lineEnd, finalLineEnd), false);
}

void RaLogBuilder::AppendTo(const std::filesystem::path& file, std::string_view lineEnd) const {
  // The appended text closes its last line, so that a following AppendTo starts on a line of its
  // own.
  WriteText(file, Text(lineEnd, true), true);
}

}  // namespace kivo
