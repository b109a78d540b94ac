/*
 * Builds the two files an editor test finds in its directory. WriteConfig saves exactly the bytes
 * ConfigImage returns, and WriteHelpFile joins HelpLine(1) to HelpLine(lines), so a test can
 * compare a file or a screen with the same helpers.
 */
#include "tests/editor_shell/editor_files.h"

#include "common/kivo_config.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {

std::vector<uint8_t> ConfigImage(bool areasSet) {
  KivoConfig config;
  config.SetCreationValues();
  if (areasSet) {
    SystemSetup setup = config.main().setup();
    setup.setDefaultSysopArea("H001");
    setup.setDefaultUserArea("H001");
  }
  return config.Image();
}

void WriteConfig(const std::filesystem::path& dir, bool areasSet) {
  WriteFileBytes(dir / "KIVO.CFG", ConfigImage(areasSet));
}

std::string HelpLine(int n) { return "Help text line " + std::to_string(n); }

void WriteHelpFile(const std::filesystem::path& dir, int lines) {
  std::string text;
  for (int n = 1; n <= lines; ++n) text += HelpLine(n) + "\r\n";
  WriteFileText(dir / "KIVO.DOC", text);
}

}  // namespace kivo::test
