/*
 * Builds the temporary installation the form tests run in and compares configurations byte by
 * byte. A test takes BaseConfig, may save it with WriteWorkingCopy before a module runs, and
 * afterwards reads the result back to check it with DifferingOffsets.
 */
#include "tests/message_forms/form_harness.h"

#include <gtest/gtest.h>

#include "editor/ui/working_copy.h"
#include "platform/memory_screen.h"

namespace kivo::test {

// dir_ is declared before cwd_ and drives_ because both are built from its path.
FormHarness::FormHarness()
    : cwd_(dir_.path()), drives_("KIVO_DRIVES", "T=" + dir_.path().string()) {
  std::filesystem::create_directory(dir_.path() / "templates");
}

KivoConfig FormHarness::BaseConfig() const {
  KivoConfig config;
  config.SetCreationValues();
  SystemSetup setup = config.main().setup();
  setup.setDefaultSysopArea("H001");
  setup.setDefaultUserArea("H002");
  setup.setTemplateDir(kTemplateDir);
  return config;
}

void FormHarness::WriteWorkingCopy(const KivoConfig& config) const {
  config.Save(editor::kWorkingCopyName);
}

KivoConfig FormHarness::ReadWorkingCopy() const {
  KivoConfig config;
  editor::LoadWorkingCopy(config);
  return config;
}

editor::TemplateEditorFunction FormHarness::TemplateEditor() {
  // The function keeps a pointer to this harness, which must outlive it. templateAnswer is read at
  // each call, so a test can change it between runs.
  return [this](editor::EditorContext&, const std::string& dosPath, editor::TemplateSide side) {
    templateCalls.push_back({dosPath, side});
    return templateAnswer.empty() ? dosPath : templateAnswer;
  };
}

editor::FormEnvironment FormHarness::Environment() {
  editor::FormEnvironment environment;
  environment.editTemplate = TemplateEditor();
  return environment;
}

std::vector<size_t> DifferingOffsets(const KivoConfig& a, const KivoConfig& b, size_t limit) {
  const std::vector<uint8_t> left = a.Image();
  const std::vector<uint8_t> right = b.Image();
  std::vector<size_t> offsets;
  // Both images must have the same length, as only the left one bounds the loop.
  for (size_t i = 0; i < left.size() && offsets.size() < limit; ++i) {
    if (left[i] != right[i]) offsets.push_back(i);
  }
  return offsets;
}

}  // namespace kivo::test
