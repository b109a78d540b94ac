#include "engine/posting/post_message.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/dates.h"
#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/posting/template_file.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "msgbase/message_area.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/error_words.h"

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
Message ComposeMessage(const TemplateLines& lines, ExpansionContext& context) {
  const PendingMessage& m = context.message;
  Message message;
  if (m.msgExport) {
    message.text.AddControlLine("\x01MSGID: " + m.msgAddressText + " " +
                                SerialText(MessageSerial(), false));
    message.text.AddControlLine("\x01PID: " + std::string(kProgramId));
  }
  WriteTemplateBody(lines, message.text, context);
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

// The reason of a refused save in words. The base's code 5 is its lock refused for all the
// retries (another program holds the base), not a DOS "access denied".
std::string SaveFailureWords(ResultCode rc) {
  return ErrorWords(rc == msgbase::kLockRefused ? dos::kLockViolation : rc.code());
}

}  // namespace

std::string AreaInWords(std::string_view areaId) {
  if (areaId.empty()) return "no message area set";
  const std::string_view location = areaId.substr(1);
  switch (areaId[0]) {
    case 'H':
    case 'h': {
      const std::string_view digits = location.substr(0, 3);
      if (digits.empty()) return "Hudson area without a board number";
      const size_t leadingZeros = std::min(digits.find_first_not_of('0'), digits.size() - 1);
      return "Hudson board " + std::string(digits.substr(leadingZeros)) + " in " +
             std::string(location.substr(digits.size()));
    }
    case 'J':
    case 'j':
      return "JAM base " + std::string(location);
    default:
      return "not a Hudson (H) or JAM (J) area";
  }
}

PostReport PostMessage(ExpansionContext& context, EngineScreen& screen) {
  PendingMessage& m = context.message;
  const std::string& node = context.nodeText;
  m.msgSaved = false;
  m.saveCode = 0;

  ResultCode templateOpen;
  ResultCode templateClose;
  const std::shared_ptr<const TemplateLines> lines =
      OpenTemplate(m.templatePath, templateOpen, templateClose);
  if (!lines) {
    return {PostOutcome::kTemplateMissing, m.templatePath + ": " + ErrorWords(templateOpen.code())};
  }

  std::string reason;
  uint16_t areaOpen = 0;
  std::unique_ptr<MessageArea> area = OpenArea(m.areaId, &areaOpen);
  const bool knownKind =
      !m.areaId.empty() && std::string_view("HhJj").find(m.areaId[0]) != std::string_view::npos;
  if (!area) {
    reason = AreaInWords(m.areaId);
    if (knownKind) reason += ": " + ErrorWords(areaOpen);
  }
  if (area) {
    const ResultCode saved = area->SaveMessage(ComposeMessage(*lines, context));
    m.saveCode = saved.code();
    m.msgSaved = saved.ok();
    if (!saved.ok()) reason = AreaInWords(m.areaId) + ": " + SaveFailureWords(saved);
  }
  if (m.msgSaved) StateAfterSavedMessage();

  if (const bool wasOpen = area != nullptr; !CloseArea(std::move(area))) {
    // An area that opened but did not close has lost what the close was to finish.
    if (wasOpen) reason = AreaInWords(m.areaId) + ": closing the base failed";
    // The text stays at the start of the line, as log watchers look for it; the details follow.
    const std::string text = "Unable to open Msg base : " + m.areaId + " (" + reason + ")";
    LogLine(LogType::kWarning, text, node);
    screen.ShowResult(text);
    m.msgSaved = false;
  }
  // The template was closed when it was read; a close that failed is reported here, after the
  // save, as for a template held open while the message was written.
  if (!templateClose.ok()) {
    reason = m.templatePath + ": " + ErrorWords(templateClose.code());
    const std::string text = "Unable to open Msg text file : " + m.templatePath + " (" +
                             ErrorWords(templateClose.code()) + ")";
    LogLine(LogType::kWarning, text, node);
    screen.ShowResult(text);
    m.msgSaved = false;
  }
  if (m.msgSaved) return {PostOutcome::kSaved, {}};
  return {PostOutcome::kNotSaved, reason};
}

}  // namespace kivo
