// Template expansion: a message's body is its template file copied line by line, with the
// metastrings of the table in metastrings.h replaced.
//
// ExpandMetastrings expands one line (a template line, or the configured subject of a user
// message): it reads KIVO.DAT into the posting copy of the state record first, so values
// written meanwhile by the engine are current, then replaces the first occurrence of each
// metastring in table order. Header metastrings (%FROM%, %TO%, %SUBJECT%) set the pending
// message's field from fixed positions of the line as given and leave no text; %PRIVATE%
// toggles the private flag. Unknown metastrings stay as they are. The result has at most 255
// characters.
//
// WriteTemplateBody appends a whole template to a message's text: the list metastrings
// (%PASSWORD%, %UPLOAD%, %WHOTO%, %BIRTHDAYNAME%) write one body line per entry, a line of
// fewer than two characters gives an empty line, a line that still begins with "%" and F, N,
// S or T after expansion is dropped, a line that begins with byte 1 is a control line.
//
// Caller text never steers a message: a value from the caller is not searched by the
// metastrings after it, and neither the line-drop rule nor the control-line rule reacts to
// characters that came from the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/buffered_text_reader.h"
#include "common/state_record.h"
#include "engine/posting/metastrings.h"
#include "engine/posting/pending_message.h"
#include "msgbase/message.h"

namespace kivo {

// The name lists the user-base scans leave for the reports: one name per line.
inline constexpr std::string_view kScanListFile = "SCAN.TMP";
inline constexpr std::string_view kBirthdayListFile = "BDAY.TMP";
// The most names a list writes: its running line number starts at 2 and stops at 32000
// (WHOTO) or 500 (birthday names). Longer lists are cut there, with a log line.
inline constexpr int kMaxWhoToNames = 31999;
inline constexpr int kMaxBirthdayNames = 499;

inline constexpr size_t kMaxExpandedLength = 255;

// What one message's expansions read and change.
struct ExpansionContext {
  StateRecord& state;       // the posting routines' copy; reread from KIVO.DAT each time
  PendingMessage& message;  // header metastrings change it
  std::string systemName;   // of the configuration
  std::string nodeText;     // the node number text of the run
  ListBuffers lists;
};

// A line after expansion, with the origin of each character: plain[i] is true where the
// character came from the caller.
struct ExpandedLine {
  std::string text;
  std::vector<bool> plain;
};

ExpandedLine ExpandLine(std::string_view line, ExpansionContext& context);
// The text of ExpandLine.
std::string ExpandMetastrings(std::string_view line, ExpansionContext& context);

// Reads the open template to its end and appends its body to `text`.
void WriteTemplateBody(BufferedTextReader& reader, MessageText& text, ExpansionContext& context);
// The same for a template's lines read before (engine/posting/template_file.h).
void WriteTemplateBody(const std::vector<std::string>& lines, MessageText& text,
                       ExpansionContext& context);

}  // namespace kivo
