/*
 * Fills a KivoConfig through chained setters and saves it. Each setter changes config_ at once and
 * returns the builder, so calls can follow in any order and a later call for the same field
 * replaces the earlier value. WriteTo saves the state reached so far and leaves the builder usable
 * for more changes.
 */
#include "tools/config_builder.h"

#include <string>

namespace kivo {

// The creation values go in before any setter can run, so they never overwrite a caller's choice.
ConfigBuilder::ConfigBuilder() { config_.SetCreationValues(); }

ConfigBuilder& ConfigBuilder::systemName(std::string_view name) {
  config_.main().setup().setSystemName(name);
  return *this;
}

ConfigBuilder& ConfigBuilder::sysopName(std::string_view name) {
  config_.main().setup().setSysopName(name);
  return *this;
}

ConfigBuilder& ConfigBuilder::defaultAreas(std::string_view sysopArea, std::string_view userArea) {
  config_.main().setup().setDefaultSysopArea(sysopArea);
  config_.main().setup().setDefaultUserArea(userArea);
  return *this;
}

ConfigBuilder& ConfigBuilder::templateDir(std::string_view dir) {
  config_.main().setup().setTemplateDir(dir);
  return *this;
}

ConfigBuilder& ConfigBuilder::raPath(std::string_view dir) {
  config_.main().setup().setRaPath(dir);
  return *this;
}

ConfigBuilder& ConfigBuilder::logFile(std::string_view file) {
  config_.main().setup().setLogFile(file);
  return *this;
}

ConfigBuilder& ConfigBuilder::sysopMessage(ConfigKind kind, int n, std::string_view area,
                                           std::string_view templateName) {
  // Nothing is stored back after the setters, so this relies on message() giving an object that
  // writes through to config_.
  MessageConfig m = config_.message(kind, n);
  m.setSysopActive(true);
  m.setSysopArea(area);
  // An empty name selects the default for this kind and slot, so it cannot be used to store an
  // empty template name.
  m.setSysopTemplate(templateName.empty() ? DefaultSysopTemplate(kind, n)
                                          : std::string(templateName));
  return *this;
}

ConfigBuilder& ConfigBuilder::userMessage(ConfigKind kind, int n, std::string_view area,
                                          std::string_view templateName) {
  MessageConfig m = config_.message(kind, n);
  m.setUserActive(true);
  m.setUserArea(area);
  m.setUserTemplate(templateName.empty() ? DefaultUserTemplate(kind, n)
                                         : std::string(templateName));
  return *this;
}

ConfigBuilder& ConfigBuilder::report(ConfigKind kind, std::string_view area,
                                     std::string_view templateName) {
  ReportConfig r = config_.report(kind);
  r.setActive(true);
  r.setArea(area);
  // A report has no slot number, so the default name is asked for with number 1.
  r.setTemplateName(templateName.empty() ? DefaultSysopTemplate(kind, 1)
                                         : std::string(templateName));
  return *this;
}

ConfigBuilder& ConfigBuilder::doorStrings(int n, std::string_view text) {
  config_.main().setDoorStrings(n, text);
  return *this;
}

ConfigBuilder& ConfigBuilder::doorFeature(bool on) {
  config_.main().setDoorFeature(on);
  return *this;
}

ConfigBuilder& ConfigBuilder::slot(ConfigKind kind, int n,
                                   const std::function<void(MessageConfig&)>& edit) {
  MessageConfig slot = config_.message(kind, n);
  // The function runs during this call and is not kept, so captured references need to live only
  // until it returns.
  edit(slot);
  return *this;
}

ConfigBuilder& ConfigBuilder::edit(const std::function<void(KivoConfig&)>& edit) {
  edit(config_);
  return *this;
}

std::filesystem::path ConfigBuilder::WriteTo(const std::filesystem::path& dir) const {
  // The path is made absolute, so the answer stays valid if the current directory changes later.
  std::filesystem::path file = std::filesystem::absolute(dir) / KivoConfig::kFileName;
  config_.Save(file.string());
  return file;
}

}  // namespace kivo
