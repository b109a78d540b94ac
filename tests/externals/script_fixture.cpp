/*
 * Builds the directories, environment guards and script files that tests run external programs
 * with, and reads back what those scripts recorded.
 */
#include "tests/externals/script_fixture.h"

#include <fstream>
#include <sstream>

namespace kivo::test {

namespace fs = std::filesystem;

ScriptFixture::ScriptFixture()
    : drives_("KIVO_DRIVES", "C=" + (temp_ / "c").string()), comspec_("COMSPEC", std::nullopt) {
  fs::create_directories(work());
  fs::create_directories(driveC());
  // Made only after work() exists, so it cannot be an initializer; declared after temp_, it is
  // destroyed before the directory it points into.
  cwd_ = std::make_unique<ScopedCwd>(work());
}

void ScriptFixture::WriteFile(const fs::path& file, const std::string& text, fs::perms mode) {
  fs::create_directories(file.parent_path());
  WriteFileText(file, text);
  // Set last, so that a mode without write permission cannot block the write above.
  fs::permissions(file, mode);
}

void ScriptFixture::WriteScript(const fs::path& file, const std::string& body) {
  WriteFile(file, "#!/bin/sh\n" + body + "\n", fs::perms(0755));
}

void ScriptFixture::WriteRecorder(const fs::path& file, const fs::path& output, int exitCode) {
  // The redirection covers the whole loop, so a run without arguments still leaves an empty file.
  WriteScript(file, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + output.string() +
                        "'\nexit " + std::to_string(exitCode));
}

std::vector<std::string> ScriptFixture::Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ScriptFixture::SetPath(const std::string& value) {
  path_.reset();  // restores the host's PATH first, so the new guard restores that one
  path_ = std::make_unique<ScopedEnv>("PATH", value);
}

}  // namespace kivo::test
