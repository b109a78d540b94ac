#include "engine/posting/post_message.h"

#include <cstdio>
#include <memory>

#include "common/dates.h"
#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/status_box.h"
#include "msgbase/message_area.h"
#include "platform/clock.h"

namespace kivo {

uint32_t MessageSerial() {
  Clock& clock = CurrentClock();
  const LocalDateTime now = clock.Now();
  const uint32_t sum = static_cast<uint32_t>(now.year + now.month + now.day + now.hour +
                                             now.minute + now.second + now.hundredths);
  return (sum & 0xFFFF) << 16 | (clock.TimerTicks() & 0xFFFF);
}

std::string SerialText(uint32_t serial, bool upperCase) {
  char text[9];
  std::snprintf(text, sizeof text, upperCase ? "%08X" : "%08x", serial);
  return text;
}

namespace {

// The whole message: the control lines of an exported message, the template's body, the tear
// and origin lines, and the header from the pending message.
Message ComposeMessage(BufferedTextReader& reader, ExpansionContext& context) {
  const PendingMessage& m = context.message;
  Message message;
  if (m.msgExport) {
    message.text.AddControlLine("\x01MSGID: " + m.msgAddressText + " " +
                                SerialText(MessageSerial(), false));
    message.text.AddControlLine("\x01PID: " + std::string(kProgramId));
  }
  WriteTemplateBody(reader, message.text, context);
  message.text.AddText("\r--- " + std::string(kProgramId));
  if (m.msgExport) {
    message.text.AddLine("\r * Origin: " + m.msgOriginText + " (" + m.msgAddressText + ")");
  }

  const PackedDateTime moment = CurrentPackedTime();
  message.kind = m.msgMailType;
  message.subject = m.msgSubject;
  message.from = ProperName(m.msgFrom);
  message.to = ProperName(m.msgTo);
  message.isPrivate = m.msgPrivate;
  message.date = FormatPostDate(moment);
  message.time = FormatPostTime(moment);
  message.exportPending = m.msgExport;
  message.local = true;
  message.orig = m.msgOrigAddr;
  message.dest = m.msgDestAddr;
  message.fileAttach = m.msgAttach;
  return message;
}

}  // namespace

PostOutcome PostMessage(ExpansionContext& context, EngineScreen& screen) {
  PendingMessage& m = context.message;
  const std::string& node = context.nodeText;
  m.msgSaved = false;
  m.saveCode = 0;

  BufferedTextReader reader;
  if (!reader.OpenReader(m.templatePath)) return PostOutcome::kTemplateMissing;

  std::unique_ptr<MessageArea> area = OpenArea(m.areaId);
  if (area) {
    const ResultCode saved = area->SaveMessage(ComposeMessage(reader, context));
    m.saveCode = saved.code();
    m.msgSaved = saved.ok();
  }

  if (!CloseArea(std::move(area))) {
    const std::string text = "Unable to open Msg base : " + m.areaId;
    LogLine(LogType::kWarning, text, node);
    screen.ShowResult(text);
    m.msgSaved = false;
  }
  if (!reader.CloseReader()) {
    const std::string text = "Unable to open Msg text file : " + m.templatePath;
    LogLine(LogType::kWarning, text, node);
    screen.ShowResult(text);
    m.msgSaved = false;
  }
  return m.msgSaved ? PostOutcome::kSaved : PostOutcome::kNotSaved;
}

}  // namespace kivo
