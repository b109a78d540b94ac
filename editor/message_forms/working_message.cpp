/*
 * Loads a message slot or a report into a working record and stores it back afterwards. The two
 * Open functions take a const configuration and put default values into the copy alone, so the
 * configuration changes only when the matching Close function runs with the same kind and slot. A
 * slot goes back as one block of bytes, while a report goes back through its own setters because
 * its layout differs from that of a message.
 */
#include "editor/message_forms/working_message.h"

#include <algorithm>

#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/message_part.h"
#include "editor/ui/area_string.h"

namespace kivo::editor {

namespace {

// The part is passed by value but stands for the working record it was built on, so the setters
// change that record.
void FillPartDefaults(MessagePart part, const std::string& defaultTemplate,
                      const std::string& defaultArea) {
  if (part.templateName().empty()) part.setTemplateName(defaultTemplate);
  if (AreaNotSet(part.area())) part.setArea(defaultArea);
}

}  // namespace

bool IsUserOnlySlot(ConfigKind kind, int slot) {
  return kind == ConfigKind::kBirthday && slot >= 2;
}

WorkingMessage OpenMessageSlot(const KivoConfig& config, ConfigKind kind, int slot) {
  WorkingMessage work;
  const ConstMessageConfig source = config.message(kind, slot);
  // The raw bytes are copied rather than single fields, so whatever the form does not edit also
  // survives the trip back to the slot.
  std::copy_n(source.data(), MessageConfig::kSize, work.record.bytes().data());
  MessageConfig& record = work.view();
  const ConstSystemSetup setup = config.main().setup();
  // Defaults put in here would be stored when the slot is closed, so for birthday slots 2 and up
  // the sysop part must stay untouched.
  if (!IsUserOnlySlot(kind, slot)) {
    FillPartDefaults(MessagePart(record, MessageSide::kSysop), DefaultSysopTemplate(kind, slot),
                     setup.defaultSysopArea());
  }
  FillPartDefaults(MessagePart(record, MessageSide::kUser), DefaultUserTemplate(kind, slot),
                   setup.defaultUserArea());
  if (FormKind(kind).hasPostTo && record.postTo().empty()) record.setPostTo("All");
  return work;
}

// Overwrites all bytes of the slot, including the defaults filled in on opening: a slot opened
// with an empty template name holds the default name after closing, even if nothing was edited.
void CloseMessageSlot(KivoConfig& config, ConfigKind kind, int slot, const WorkingMessage& work) {
  MessageConfig target = config.message(kind, slot);
  std::copy_n(work.record.bytes().data(), MessageConfig::kSize, target.data());
}

WorkingMessage OpenReport(const KivoConfig& config, ConfigKind kind) {
  WorkingMessage work;
  const ConstReportConfig report = config.report(kind);
  MessageConfig& record = work.view();
  record.setSysopOrigin(report.origin());
  // The default area counts as a change when the report is closed: a report with area "H000" is
  // stored with the default sysop area.
  record.setSysopArea(AreaNotSet(report.area()) ? config.main().setup().defaultSysopArea()
                                                : report.area());
  record.setCoSysopFeature(report.coSysopFeature());
  record.setSysopActive(report.active());
  // A report has no slot number, so slot 1 is passed to look up the default name.
  record.setSysopTemplate(report.templateName().empty() ? DefaultSysopTemplate(kind, 1)
                                                        : report.templateName());
  record.setSysopMsgType(report.msgType());
  record.setOriginAddress(MessageSide::kSysop,
                          {report.zone(), report.net(), report.node(), report.point()});
  for (int n = 1; n <= 3; ++n) record.setCoSysops(n, report.coSysops(n));
  // Copied without a range check; CloseReport brings it into 1..7 before storing it.
  work.dayOfWeek = report.dayOfWeek();
  return work;
}

void CloseReport(KivoConfig& config, ConfigKind kind, const WorkingMessage& work) {
  ReportConfig report = config.report(kind);
  const MessageConfig& record = work.view();
  // Calls the setter only when the two texts differ, so an unchanged field is not written at all.
  auto text = [](std::string now, std::string wanted, auto store) {
    if (now != wanted) store(wanted);
  };
  text(report.origin(), record.sysopOrigin(), [&](const std::string& v) { report.setOrigin(v); });
  text(report.area(), record.sysopArea(), [&](const std::string& v) { report.setArea(v); });
  text(report.templateName(), record.sysopTemplate(),
       [&](const std::string& v) { report.setTemplateName(v); });
  for (int n = 1; n <= 3; ++n) {
    text(report.coSysops(n), record.coSysops(n),
         [&](const std::string& v) { report.setCoSysops(n, v); });
  }
  if (report.coSysopFeature() != record.coSysopFeature()) {
    report.setCoSysopFeature(record.coSysopFeature());
  }
  if (report.active() != record.sysopActive()) report.setActive(record.sysopActive());
  if (report.msgType() != record.sysopMsgType()) report.setMsgType(record.sysopMsgType());
  const FidoAddress address = record.originAddress(MessageSide::kSysop);
  if (report.zone() != address.zone) report.setZone(address.zone);
  if (report.net() != address.net) report.setNet(address.net);
  if (report.node() != address.node) report.setNode(address.node);
  if (report.point() != address.point) report.setPoint(address.point);
  // Only a weekly report has its day stored; for the daily report work.dayOfWeek is ignored.
  if (report.isWeekly()) {
    // A day of 0 or 8 becomes 1, while 7 is kept.
    const int16_t day =
        static_cast<int16_t>(work.dayOfWeek >= 1 && work.dayOfWeek <= 7 ? work.dayOfWeek : 1);
    if (report.dayOfWeek() != day) report.setDayOfWeek(day);
  }
}

}  // namespace kivo::editor
