// Writing the pending message into its message area: the message is composed whole (the
// control lines, the template body, the tear and origin lines, the header fields) and handed
// to the area, which saves it; then the area is closed. The template is read whole before the
// area opens (engine/posting/template_file.h).
//
// The layout of a message: for an exported one (echomail, netmail) the control lines
// "\x01MSGID: <address> <serial>" and "\x01PID: KIVO v1.31+"; the body; an empty line; the
// tear line "--- KIVO v1.31+"; for an exported one the origin line
// " * Origin: <origin text> (<address>)". Lines end with a carriage return; a message that is
// not exported is handed over ending with the tear line and no line end (each message base
// closes an open last line in its own way).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/posting/template_expansion.h"
#include "engine/status_box.h"

namespace kivo {

inline constexpr std::string_view kProgramId = "KIVO v1.31+";

// A serial for MSGID lines and attach directories: the high 16 bits are the sum of year,
// month, day, hour, minute, second and hundredths of the clock, the low 16 bits the low half
// of its timer ticks.
uint32_t MessageSerial();
// Eight hexadecimal digits, high half first.
std::string SerialText(uint32_t serial, bool upperCase);

enum class PostOutcome {
  kTemplateMissing,  // the template could not be opened; nothing was written
  kSaved,            // the message is in the base
  kNotSaved,         // the area did not open, the base refused the message, or a close failed
};

struct PostReport {
  PostOutcome outcome = PostOutcome::kNotSaved;
  // For a message not written, what stood in the way, naming the template or the area and the
  // reason in words: "C:\KIVO\TPL\SYSWELC.MSG: directory not found", "Hudson board 1 in
  // C:\RA\MSGBASE\: locked by another program".
  std::string reason;
};

// The area an identifier names, in words: "Hudson board 1 in C:\RA\MSGBASE\", "JAM base
// C:\RA\JAM\LOCAL"; for an identifier of neither kind what is wrong with it.
std::string AreaInWords(std::string_view areaId);

// Writes context.message (area areaId, template templatePath) and sets its msgSaved, and its
// saveCode to the answer of the save when the area opened. Logs and
// shows on `screen` "Unable to open Msg base : <areaId> (<the area in words>: <reason>)" when
// the area cannot be opened or closed, and "Unable to open Msg text file : <templatePath>
// (<reason>)" when the template cannot be closed.
PostReport PostMessage(ExpansionContext& context, EngineScreen& screen);

}  // namespace kivo
