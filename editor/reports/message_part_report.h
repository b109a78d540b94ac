// The lines that describe the two parts of a message: the sysop part (of a message slot or of
// the daily and weekly reports) and the user part with its conditions and actions.
#pragma once

#include <array>
#include <string>

#include "common/fido_address.h"
#include "common/message_config.h"
#include "common/report_config.h"
#include "editor/reports/report_text.h"

namespace kivo::editor {

// What the report shows of a sysop part; a slot and a report record hold the same fields.
struct SysopPartFields {
  std::string area;
  std::string templateName;
  char msgType = 'L';
  std::string origin;
  FidoAddress originAddress;
  bool coSysopFeature = false;
  std::array<std::string, 3> coSysops;
};

SysopPartFields SysopPartOf(const ConstMessageConfig& slot);
SysopPartFields SysopPartOf(const ConstReportConfig& report);

// The details of a sysop part: area, template, message type, for echomail the origin address
// and line, then one line per named co-sysop when copies are on, or "No Co-Sysop's
// Configured".
void WriteSysopDetails(ReportText& text, const SysopPartFields& part);

// The details of a user part: area, template, message type (and its echomail or netmail
// lines), the addressee where the kind has one, file attach, subject, and the CONDITIONS and
// ACTIONS blocks. `addressed` marks the kinds that know netmail and a "Post to" name (regular,
// monthly and yearly posts).
void WriteUserDetails(ReportText& text, const ConstMessageConfig& slot, bool addressed);

}  // namespace kivo::editor
