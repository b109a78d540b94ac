// SystemSetup: the first 407 bytes of KIVO.CFG's MainBlock, the names and paths of the
// installation. A view over its bytes; every string is a stored string whose length byte is
// clamped to the field's capacity when read.
#pragma once

#include <string>
#include <string_view>

#include "common/record_view.h"

namespace kivo {

// ConstSystemSetup: the read-only view of the record.
class ConstSystemSetup : public ConstRecordView {
 public:
  static constexpr size_t kSize = 407;
  using ConstRecordView::ConstRecordView;

  // Name of the BBS.
  std::string systemName() const { return Str(0, 50); }
  std::string sysopName() const { return Str(51, 50); }
  // Message area strings ("Hnnn" or "J" + JAM base path; "H000" or empty: not set).
  std::string defaultSysopArea() const { return Str(102, 60); }
  std::string defaultUserArea() const { return Str(163, 60); }
  // Directory of the message templates, stored with a trailing "\".
  std::string templateDir() const { return Str(224, 60); }
  // Directory that holds CONFIG.RA, without a file name.
  std::string raPath() const { return Str(285, 60); }
  // Path and name of the engine's log file.
  std::string logFile() const { return Str(346, 60); }
};

// SystemSetup: the writable view of the same bytes, with the setters.
class SystemSetup : public Writable<ConstSystemSetup> {
 public:
  using Writable::Writable;

  void setSystemName(std::string_view v) { SetStr(0, 50, v); }
  void setSysopName(std::string_view v) { SetStr(51, 50, v); }
  void setDefaultSysopArea(std::string_view v) { SetStr(102, 60, v); }
  void setDefaultUserArea(std::string_view v) { SetStr(163, 60, v); }
  void setTemplateDir(std::string_view v) { SetStr(224, 60, v); }
  void setRaPath(std::string_view v) { SetStr(285, 60, v); }
  void setLogFile(std::string_view v) { SetStr(346, 60, v); }
};

// logFile, the last field, ends the part.
static_assert(346 + 61 == SystemSetup::kSize);

}  // namespace kivo
