/*
 * Runs the template editor on files in a temporary drive C:, which the tests reach by host path
 * and the editor by its DOS path.
 */
#include "tests/template_editor/editor_harness.h"

#include <gtest/gtest.h>

#include "platform/memory_screen.h"

namespace kivo::editor::test {

EditorHarness::EditorHarness()
    : cwd_(dir_.path()), drives_("KIVO_DRIVES", "C=" + dir_.path().string()), clock_({}) {
  std::filesystem::create_directory(dir_.path() / "TPL");
}

std::filesystem::path EditorHarness::Template(const std::string& name) const {
  return dir_.path() / "TPL" / name;
}

void EditorHarness::WriteTemplate(const std::string& name, const std::string& bytes) const {
  kivo::test::WriteFileText(Template(name), bytes);
}

std::string EditorHarness::ReadTemplate(const std::string& name) const {
  return kivo::test::ReadFileText(Template(name));
}

std::string EditorHarness::Edit(const std::string& name, TemplateSide side) {
  std::string result = EditTemplate(context, "C:\\TPL\\" + name, side);
  // A non-fatal check, since the fatal kind cannot be used in a function that returns a value.
  EXPECT_EQ(keyboard.remaining(), 0u) << "keys left over";
  return result;
}

std::string RowText(const TextScreen& screen, int row) {
  // Rows count from 1, so row 1 is element 0; a row outside the screen makes at() throw.
  return DumpText(screen).at(static_cast<size_t>(row - 1));
}

}  // namespace kivo::editor::test
