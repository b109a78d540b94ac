// What each message kind posts: its configuration, its sysop report and its user message.
//
// One row per kind that posts anything. A kind without a sysop report has an empty sysop title,
// one without a user message an empty user title. Counters are named by the metastring that
// prints them (common/state_record.h).
#pragma once

#include <optional>
#include <string_view>

#include "common/message_kinds.h"
#include "common/state_record.h"

namespace kivo {

struct SysopReportRow {
  std::string_view title;  // also the subject; " #" and the message number follow if numbered
  bool numbered = false;
  std::string_view counter;
  bool conditions = false;  // the report is checked against the slot's conditions 1 to 5
};

struct UserMessageRow {
  std::string_view subject;  // the default subject, when the slot's comes out empty
  std::string_view title;    // for the log: "Posting <title> #n"
  std::string_view counter;
  bool conditions = false;  // the user is checked against all six conditions
};

struct KindRow {
  MessageKind kind;
  std::optional<ConfigKind> config;
  SysopReportRow sysop;
  UserMessageRow user;
};

// The row of `kind`, or nullptr for a kind that posts nothing.
const KindRow* RowOf(MessageKind kind);

// Monthly, yearly and regular posts: scheduled posts to users a scan chose.
bool IsScheduled(MessageKind kind);

// The message number (slot 1..10) of a kind, from the state record's field for it; 1 for the
// birthday report, 0 for a kind that has none.
int MessageNumberOf(MessageKind kind, const StateRecord& state);

}  // namespace kivo
