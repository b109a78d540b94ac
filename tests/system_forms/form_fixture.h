// Test helpers for the System and Externals forms: an editor session over a temporary
// installation, driven by a script of keys.
//
// The installation lies on drive C: (KIVO_DRIVES maps it to a temporary directory); the
// current directory is C:\KIVO, where Prepare writes KIVO.$$$. RA, PATH and COMSPEC are unset
// unless a test sets them. The session runs on a bare TextScreen with a FakeClock, so timed
// warnings take no time, and a keyboard that plays the script and keeps a copy of the screen
// as it was each time a key was read. A script that runs out fails the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kivo_config.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/window_stack.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/editor_ui/screen_bench.h"
#include "tests/support/temp_dir.h"

namespace kivo::test {

// The scripts of these tests: Keys().Enter().Type("MAINT -P").Enter().Esc().
using Keys = KeyScript;

// A FakeClock that keeps the screen as it was at every pause (a timed window shows then).
class RecordingClock : public Clock {
 public:
  explicit RecordingClock(const TextScreen& screen) : screen_(screen) {}
  LocalDateTime Now() override { return fake_.Now(); }
  void Pause(std::chrono::milliseconds duration) override;
  uint32_t TimerTicks() override { return fake_.TimerTicks(); }
  const std::vector<TextScreen>& screens() const { return screens_; }
  void Clear() { screens_.clear(); }

 private:
  const TextScreen& screen_;
  FakeClock fake_{LocalDateTime{2026, 12, 15, 9, 0, 0, 0, 2}};
  std::vector<TextScreen> screens_;
};

// A byte range of KIVO.$$$ that a test allows to change.
struct ByteRange {
  size_t offset;
  size_t size;
};

class FormFixture : public ::testing::Test {
 protected:
  FormFixture();
  ~FormFixture() override;

  std::filesystem::path drive() const { return temp_ / "c"; }
  std::filesystem::path work() const { return drive() / "KIVO"; }

  // Sets (or, with nullopt, unsets) an environment variable for the rest of the test.
  void SetEnv(const std::string& name, std::optional<std::string> value);

  // Writes KIVO.$$$ with the creation values, changed by `edit`; remembered as the "before".
  void Prepare(const std::function<void(KivoConfig&)>& edit = {});

  // Runs the System or the Externals module from its pull-down with `keys`; the script must
  // be used up exactly.
  void RunSystem(const Keys& keys);
  void RunExternals(const Keys& keys);

  // KIVO.$$$ as it is now.
  KivoConfig Stored() const;
  // Expects that KIVO.$$$ differs from the prepared one only inside `allowed`.
  void ExpectOnlyChanged(const std::vector<ByteRange>& allowed) const;

  // The screen as it was when key `index` (0-based) of the last script was read.
  const TextScreen& ScreenAtKey(size_t index) const;
  // Whether `text` stands anywhere on `screen`.
  static bool Shows(const TextScreen& screen, std::string_view text);
  // Whether `text` stood anywhere on the screen at any key or pause of the last script.
  bool EverShown(std::string_view text) const;

  RecordingHelp help_{screen_};

 private:
  void Run(const Keys& keys, const std::function<void(editor::EditorContext&)>& module);

  TempDir temp_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  std::unique_ptr<ScopedCwd> cwd_;
  std::vector<uint8_t> before_;
  TextScreen screen_;
  ScreenRecordingKeyboard keyboard_{screen_};
  RecordingClock clock_{screen_};
};

// Byte ranges of the fields of KIVO.$$$.
ByteRange SetupField(size_t offset, size_t capacity);
ByteRange ExternalSlot(size_t groupOffset, int number);

}  // namespace kivo::test
