// SystemSetup: the first 407 bytes of KIVO.CFG's MainBlock, the names and paths of the
// installation. A view over its bytes; every string is a stored string whose length byte is
// clamped to the field's capacity when read.
#pragma once

#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo {

class SystemSetup : public RecordView {
 public:
  static constexpr size_t kSize = 407;
  using RecordView::RecordView;

  // Name of the BBS.
  std::string systemName() const { return Str(0, 50); }
  void setSystemName(std::string_view v) const { SetStr(0, 50, v); }
  std::string sysopName() const { return Str(51, 50); }
  void setSysopName(std::string_view v) const { SetStr(51, 50, v); }
  // Message area strings ("Hnnn" or "J" + JAM base path; "H000" or empty: not set).
  std::string defaultSysopArea() const { return Str(102, 60); }
  void setDefaultSysopArea(std::string_view v) const { SetStr(102, 60, v); }
  std::string defaultUserArea() const { return Str(163, 60); }
  void setDefaultUserArea(std::string_view v) const { SetStr(163, 60, v); }
  // Directory of the message templates, stored with a trailing "\".
  std::string templateDir() const { return Str(224, 60); }
  void setTemplateDir(std::string_view v) const { SetStr(224, 60, v); }
  // Directory that holds CONFIG.RA, without a file name.
  std::string raPath() const { return Str(285, 60); }
  void setRaPath(std::string_view v) const { SetStr(285, 60, v); }
  // Path and name of the engine's log file.
  std::string logFile() const { return Str(346, 60); }
  void setLogFile(std::string_view v) const { SetStr(346, 60, v); }
};

// logFile, the last field, ends the part.
static_assert(346 + 61 == SystemSetup::kSize);

}  // namespace kivo
