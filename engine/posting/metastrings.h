// The metastring table: the 93 words of the form %NAME% that a message template may hold, in
// the order in which an expansion replaces them.
//
// Each entry says where its value comes from and what replacing it does. Values of the caller
// (his name, handle, addresses, telephone numbers, birth date and the figures of his user
// record, the door he was in, the names of the lists) are inserted as plain text: a later
// metastring is never looked for inside them, so a caller named "Bob %TO%" cannot readdress a
// message. Values of the sysop's configuration, the clock, the node and the statistics are
// searched again by the metastrings after them, so a BBS name that contains "%CALLS%" gets
// the caller's number of calls.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/state_record.h"
#include "platform/clock.h"

namespace kivo {

// The current entry of each list metastring while its list is written; all empty outside the
// list loops, so the metastrings themselves then give nothing.
struct ListBuffers {
  std::string password;
  std::string upload;
  std::string whoTo;
  std::string birthdayName;
};

enum class MetaOrigin {
  kCaller,  // plain text, not searched by later metastrings
  kSystem,  // searched by later metastrings
};

enum class MetaEffect {
  kValue,          // replaced by value(sources)
  kCounter,        // replaced by the statistics counter of the same name (signed 16-bit)
  kHeaderFrom,     // sender := characters 7..56 of the template line; the line gives no text
  kHeaderTo,       // addressee := characters 5..54; no text
  kHeaderSubject,  // subject := characters 10..109; no text
  kTogglePrivate,  // toggles the private flag; replaced by nothing
  kDiskReport,     // the disk report of the drive whose letter follows the metastring
};

// What the values are made from, computed once per expansion.
struct MetaSources {
  const StateRecord& state;  // as just read from KIVO.DAT
  std::string_view systemName;
  std::string_view nodeText;
  LocalDateTime now;
  const ListBuffers& lists;
};

struct Metastring {
  std::string_view token;  // "%USERNAME%"
  MetaOrigin origin;
  MetaEffect effect;
  std::string (*value)(const MetaSources&);  // kValue only
};

inline constexpr size_t kMetastringCount = 93;
// In replacement order.
extern const std::array<Metastring, kMetastringCount> kMetastrings;

// The long date: day without leading zero, "st of ", "nd of ", "rd of " or "th of ", and the
// English month name: "1st of March", "13th of July".
std::string LongDate(int day, int month);

// The first word of `name` (up to its first blank), or the whole name when it has none.
std::string FirstWord(std::string_view name);
// Everything behind the first blank of `name`, or the whole name when it has none.
std::string AfterFirstWord(std::string_view name);

}  // namespace kivo
