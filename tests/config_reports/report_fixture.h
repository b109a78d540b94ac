// What the report tests share: an installation in a temporary directory (KIVO.CFG and the
// working copy KIVO.$$$, drive C: mapped to a directory of it), the editor's context over a
// bare screen with scripted keys, and expected texts written as readable UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/reports/reports_module.h"
#include "editor/ui/editor_context.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/editor_ui/screen_bench.h"
#include "tests/support/temp_dir.h"
#include "tools/config_builder.h"

namespace kivo::test {

// The code page 437 bytes of an expected text written in UTF-8, every line ended by CR LF.
// A raw literal may start with a line break after R"( : it is dropped, so
//   Cp437Text(R"(
//   SYSOP Message         : ACTIVE
//   )")
// is the one line "SYSOP Message         : ACTIVE\r\n". A line of a label with an empty value
// keeps the label's trailing blank.
std::string Cp437Text(std::string_view utf8);

// A slot or program header as the reports frame it, in UTF-8:
//   ┌───────────────────────┐
//   │ WELCOME MESSAGE No. 3 │
//   └───────────────────────┘
std::string HeaderBox(std::string_view text);

// The block of one slot or program in a report (code page 437 bytes): from the top of the
// header box titled `header` ("WELCOME MESSAGE No. 2") to the next slot header, group box or
// title box. Empty when the report has no such header.
std::string SlotBlock(const std::string& report, std::string_view header);

// The items of the Reports pull-down, in menu order.
enum class ReportItem { kSystem = 0, kNormal, kMidnight, kExternals, kGlobal };

// What a screen shows: its 25 rows as UTF-8 text joined by line breaks.
std::string ScreenText(const TextScreen& screen);

class ReportsTest : public ::testing::Test {
 protected:
  ReportsTest();

  // Writes KIVO.CFG from `builder` and KIVO.$$$ as its copy, as the editor does at start-up.
  void Install(const ConfigBuilder& builder);

  // The keys that choose `item` in the pull-down, name `file`, answer the detail mode with
  // `detail` ('1' or '2'; 0 for the reports without one) and leave the pull-down with Esc.
  static void AddReportKeys(ScriptedKeyboard& keys, ReportItem item, std::string_view file,
                            char detail);

  // Runs the Reports pull-down with `keys`; the script must leave it.
  editor::MenuExit RunModule(ScriptedKeyboard& keys);

  // Runs `item` into RESULT.TXT of the installation and answers the file's bytes (the file
  // is removed before and after).
  std::string RunReport(ReportItem item, char detail = 0);

  const std::filesystem::path& dir() const { return dir_.path(); }
  // The names in the installation's directory, sorted.
  std::vector<std::string> Names() const;
  // The host directory of drive C:.
  std::filesystem::path driveC() const { return dir_.path() / "drive_c"; }

  TextScreen screen_;
  RecordingHelp help_{screen_};

 private:
  TempDir dir_;
  ScopedCwd cwd_;
  ScopedEnv drives_;
};

}  // namespace kivo::test
