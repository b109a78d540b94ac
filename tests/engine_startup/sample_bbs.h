// A small installation for start-up tests: the engine's directory (bbs/, the current
// directory of a run) with KIVO.CFG, and a RemoteAccess directory (ra/) with CONFIG.RA and an
// empty RemoteAccess log. Both directories and the log have lower-case names, so a run that
// upper-cases the paths finds them only through the resolver's case-insensitive lookup.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/config_ra.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"

namespace kivo::test {

class SampleBbs {
 public:
  // Writes KIVO.CFG with `raPath` naming ra/, and ra/CONFIG.RA naming ra/ra.log.
  SampleBbs();

  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path work() const { return root_ / "bbs"; }
  std::filesystem::path ra() const { return root_ / "ra"; }

  // Rewrites KIVO.CFG from the default configuration after `edit`.
  void WriteConfig(const std::function<void(ConfigBuilder&)>& edit);
  // Writes CONFIG.RA into `dir` (created when missing) naming `logName` as RemoteAccess's log;
  // a real CONFIG.RA is longer than the block the engine reads, so this one is too.
  static void WriteConfigRa(const std::filesystem::path& dir, const std::string& logName);
  void WriteRaLog(const std::string& text) const;

  std::filesystem::path File(const std::string& name) const { return work() / name; }

  // The values the default CONFIG.RA holds.
  static constexpr const char* kFileAttachPath = "C:\\RA\\ATTACH\\";
  static constexpr const char* kMsgBasePath = "C:\\RA\\MSGBASE\\";

 private:
  TempDir root_;
};

}  // namespace kivo::test
