// ConfigBuilder: makes KIVO.CFG files for tests and the demo.
//
// It starts from the values of a newly created file; a test sets what it needs fluently and
// writes the file into a directory:
//
//   ConfigBuilder()
//       .systemName("Test BBS")
//       .sysopMessage(ConfigKind::kWelcome, 1, "H001")          // SYSWE1.MSG
//       .userMessage(ConfigKind::kWelcome, 1, "H002", "HELLO.MSG")
//       .slot(ConfigKind::kWelcome, 1, [](MessageConfig& m) { m.setMinAge(18); })
//       .WriteTo(dir);
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "common/kivo_config.h"

namespace kivo {

class ConfigBuilder {
 public:
  ConfigBuilder();

  ConfigBuilder& systemName(std::string_view name);
  ConfigBuilder& sysopName(std::string_view name);
  // Message area strings of the two sides ("Hnnn" or "J" + JAM base path).
  ConfigBuilder& defaultAreas(std::string_view sysopArea, std::string_view userArea);
  // Stored as given: a template directory is stored with its trailing "\" by the editor.
  ConfigBuilder& templateDir(std::string_view dir);
  ConfigBuilder& raPath(std::string_view dir);
  ConfigBuilder& logFile(std::string_view file);

  // Activates the sysop part (or the user part) of slot n (1..10) of `kind`, posted into `area`
  // from `templateName`; an empty template name gives the kind's default (SYSWE1.MSG).
  ConfigBuilder& sysopMessage(ConfigKind kind, int n, std::string_view area,
                              std::string_view templateName = {});
  ConfigBuilder& userMessage(ConfigKind kind, int n, std::string_view area,
                             std::string_view templateName = {});
  // Activates the daily or the weekly report; an empty template name gives DAYREPT.MSG or
  // WEEKRPT.MSG.
  ConfigBuilder& report(ConfigKind kind, std::string_view area, std::string_view templateName = {});
  ConfigBuilder& doorStrings(int n, std::string_view text);
  ConfigBuilder& doorFeature(bool on);

  // Any other field of a slot, or of the whole configuration.
  ConfigBuilder& slot(ConfigKind kind, int n, const std::function<void(MessageConfig&)>& edit);
  ConfigBuilder& edit(const std::function<void(KivoConfig&)>& edit);

  KivoConfig& config() { return config_; }
  const KivoConfig& config() const { return config_; }

  // Writes KIVO.CFG into the existing directory `dir` and answers the file's path. Throws
  // RuntimeError as KivoConfig::Save does.
  std::filesystem::path WriteTo(const std::filesystem::path& dir) const;

 private:
  KivoConfig config_;
};

}  // namespace kivo
