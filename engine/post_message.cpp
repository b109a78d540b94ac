/*
 * Posts one pending message. The template is opened first, then the message area; control lines,
 * template body and closing lines go in before the header fields are set and the message is saved.
 * The outcome rests on the save and on both closes, and is left in the pending message as well as
 * returned.
 */
#include "engine/post_message.h"

#include <cstdio>
#include <memory>

#include "common/dates.h"
#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/status_box.h"
#include "platform/clock.h"

namespace kivo {

// The date and time parts are added up for the high half, and the low 16 bits of the timer ticks
// make the low half. 17 May 2024, 14:30:45.50 sums to 2185 (0889 hex); with ticks of 1234 hex the
// serial is 08891234.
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

PostOutcome PostMessage(ExpansionContext& context) {
  PendingMessage& m = context.message;
  const std::string& node = context.nodeText;
  m.msgSaved = false;
  m.saveCode = 0;

  BufferedTextReader reader;
  if (!reader.OpenReader(m.templatePath)) return PostOutcome::kTemplateMissing;

  std::unique_ptr<MessageArea> area = OpenArea(m.areaId);
  if (area) {
    area->BeginMessage();
    if (m.msgExport) {
      area->AppendControlLine("\x01MSGID: " + m.msgAddressText + " " +
                              SerialText(MessageSerial(), false));
      area->AppendControlLine("\x01PID: " + std::string(kProgramId));
    }
    WriteTemplateBody(reader, *area, context);
    area->AppendText("\r--- " + std::string(kProgramId));
    if (m.msgExport) {
      area->AppendLine("\r * Origin: " + m.msgOriginText + " (" + m.msgAddressText + ")");
    }

    const PackedDateTime moment = CurrentPackedTime();
    // The header is filled in after the body, because expanding the template may change the sender
    // or the addressee.
    area->SetMailKind(m.msgMailType);
    area->SetSubject(m.msgSubject);
    area->SetSender(ProperName(m.msgFrom));
    area->SetRecipient(ProperName(m.msgTo));
    area->SetPrivate(m.msgPrivate);
    area->SetPostDate(FormatPostDate(moment));
    area->SetPostTime(FormatPostTime(moment));
    area->SetExportPending(m.msgExport);
    area->SetLocalFlag(true);
    area->SetOrigAddress(m.msgOrigAddr);
    area->SetDestAddress(m.msgDestAddr);
    area->SetFileAttach(m.msgAttach);
    const ResultCode saved = area->SaveMessage();
    m.saveCode = saved.code();
    m.msgSaved = saved.ok();
  }

  // A failed close also makes the message count as not saved, while saveCode keeps what the save
  // gave.
  if (!CloseArea(std::move(area))) {
    const std::string text = "Unable to open Msg base : " + m.areaId;
    LogLine(LogType::kWarning, text, node);
    ShowResult(text);
    m.msgSaved = false;
  }
  if (!reader.CloseReader()) {
    const std::string text = "Unable to open Msg text file : " + m.templatePath;
    LogLine(LogType::kWarning, text, node);
    ShowResult(text);
    m.msgSaved = false;
  }
  return m.msgSaved ? PostOutcome::kSaved : PostOutcome::kNotSaved;
}

}  // namespace kivo
