/*
 * Builds the temporary installation on disk. The constructor makes both directories and then
 * writes the defaults through the same writers that tests call later to replace single files.
 */
#include "tests/engine_startup/sample_bbs.h"

#include <vector>

namespace kivo::test {

SampleBbs::SampleBbs() {
  std::filesystem::create_directories(work());
  std::filesystem::create_directories(ra());
  // The braces pass an empty std::function, which WriteConfig tests for, since calling one would
  // throw.
  WriteConfig({});
  WriteConfigRa(ra(), (ra() / "ra.log").string());
  WriteRaLog("");
}

void SampleBbs::WriteConfig(const std::function<void(ConfigBuilder&)>& edit) {
  ConfigBuilder builder;
  // Set before the edit runs, so an edit can still replace it, even with an empty path.
  builder.raPath(ra().string());
  if (edit) edit(builder);
  builder.WriteTo(work());
}

void SampleBbs::WriteConfigRa(const std::filesystem::path& dir, const std::string& logName) {
  std::filesystem::create_directories(dir);
  ConfigRa configRa;
  configRa->setLogFileName(logName);
  configRa->setFileAttachPath(kFileAttachPath);
  configRa->setMsgBasePath(kMsgBasePath);
  configRa->setPasswordAttempts(3);
  std::vector<uint8_t> bytes(configRa.bytes().begin(), configRa.bytes().end());
  bytes.resize(bytes.size() + 1000, 0);
  WriteFileBytes(dir / "CONFIG.RA", bytes);
}

void SampleBbs::WriteRaLog(const std::string& text) const { WriteFileText(ra() / "ra.log", text); }

}  // namespace kivo::test
