// Test helpers for the external-program tests: a temporary installation with real scripts.
//
// The fixture makes a temporary directory with the engine's working directory "work" (made
// current), a drive C mapped to "c" through KIVO_DRIVES, and COMSPEC unset; PATH keeps the
// host's directories so the scripts find their tools, unless a test sets it itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kivo::test {

class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture();

  const std::filesystem::path& root() const { return temp_.path(); }
  std::filesystem::path work() const { return temp_ / "work"; }
  std::filesystem::path driveC() const { return temp_ / "c"; }

  // Writes a file (parent directories made) with the given mode.
  static void WriteFile(const std::filesystem::path& file, const std::string& text,
                        std::filesystem::perms mode);
  // A "#!/bin/sh" script with an executable bit.
  static void WriteScript(const std::filesystem::path& file, const std::string& body);
  // A script that writes each of its arguments as one line into `output`, then exits with
  // `exitCode`.
  static void WriteRecorder(const std::filesystem::path& file, const std::filesystem::path& output,
                            int exitCode = 0);
  // The lines of a text file; none when it does not exist.
  static std::vector<std::string> Lines(const std::filesystem::path& file);
  // Sets PATH for the rest of the test.
  void SetPath(const std::string& value);

 private:
  TempDir temp_;
  std::unique_ptr<ScopedCwd> cwd_;
  ScopedEnv drives_;
  ScopedEnv comspec_;
  std::unique_ptr<ScopedEnv> path_;
};

}  // namespace kivo::test
