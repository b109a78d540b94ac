/*
 * Sets up a temporary installation, drives the Reports pull-down over it with scripted keys and
 * hands back the file the module wrote. A test calls Install first, then RunReport, or
 * AddReportKeys and RunModule when it needs a script of its own. Reports stay code page 437 bytes
 * throughout, so expected UTF-8 texts pass through Cp437Text before a comparison, and SlotBlock
 * cuts one slot out for a narrower one.
 */
#include "tests/config_reports/report_fixture.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "editor/ui/window_stack.h"
#include "platform/cp437.h"
#include "platform/memory_screen.h"

namespace kivo::test {

namespace {

// The next code point of UTF-8 text at `i`, moving `i` past it.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  const uint8_t lead = byte(i);
  size_t length = 1;
  char32_t value = lead;
  // The lead byte gives the length and the top bits: "─" is E2 94 80, so value goes from 0x02 to
  // 0x94 to 0x2500.
  if (lead >= 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1F;
  }
  for (size_t k = 1; k < length && i + k < text.size(); ++k) {
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // Steps by the full length even if the text ends inside a sequence, so `i` can pass the end and
  // callers must test it with <, not !=.
  i += length;
  return value;
}

}  // namespace

std::string Cp437Text(std::string_view utf8) {
  if (!utf8.empty() && utf8.front() == '\n') utf8.remove_prefix(1);
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t ch = NextCodePoint(utf8, i);
    if (ch == '\n') {
      out += "\r\n";
      continue;
    }
    const std::optional<uint8_t> code = Cp437FromUnicode(ch);
    // The failure is non-fatal, and the '?' below holds the character's place so the rest still
    // lines up.
    if (!code)
      ADD_FAILURE() << "no code page 437 character for U+" << std::hex << static_cast<uint32_t>(ch);
    out += static_cast<char>(code.value_or('?'));
  }
  return out;
}

std::string HeaderBox(std::string_view text) {
  std::string rule;
  // size() counts bytes, so the rule fits ASCII text only: 21 characters give 23 dashes, two of
  // them for the blanks.
  for (size_t i = 0; i < text.size() + 2; ++i) rule += "─";
  return "┌" + rule + "┐\n│ " + std::string(text) + " │\n└" + rule + "┘\n";
}

std::string SlotBlock(const std::string& report, std::string_view header) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < report.size();) {
    const size_t end = report.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(report.substr(start, end - start));
    start = end + 2;
  }
  const std::string title = Cp437Text("│ " + std::string(header) + " │");
  // A single-line box counts as a slot header only when its title line contains " No. "; other
  // such boxes stay inside the block.
  const auto isHeaderTop = [&](size_t i) {
    if (lines[i].empty() || i + 1 >= lines.size()) return false;
    const char first = lines[i][0];
    if (first == '\xC9') return true;  // ╔: a group or title box
    const std::string& next = lines[i + 1];
    return first == '\xDA' && (next.find(" No. ") != std::string::npos);  // ┌ of a slot header
  };
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] != title) continue;
    // i - 1 is the box's top and i + 1 its bottom, so the search for the next header starts at i +
    // 2.
    size_t end = i + 2;
    while (end < lines.size() && !isHeaderTop(end)) ++end;
    std::string block;
    for (size_t k = i - 1; k < end; ++k) block += lines[k] + "\r\n";
    return block;
  }
  return {};
}

std::string ScreenText(const TextScreen& screen) {
  std::string text;
  for (const std::string& row : DumpText(screen)) text += Cp437ToUtf8(row) + "\n";
  return text;
}

// dir_ is declared before cwd_ and drives_, so its path exists when they are built and it is
// destroyed after them.
ReportsTest::ReportsTest()
    : dir_(), cwd_(dir_.path()), drives_("KIVO_DRIVES", "C=" + (dir_.path() / "drive_c").string()) {
  std::filesystem::create_directory(driveC());
}

void ReportsTest::Install(const ConfigBuilder& builder) {
  const std::filesystem::path cfg = builder.WriteTo(dir());
  // Overwriting lets a test call Install again after its fixture's constructor already did.
  std::filesystem::copy_file(cfg, dir() / "KIVO.$$$",
                             std::filesystem::copy_options::overwrite_existing);
}

void ReportsTest::AddReportKeys(ScriptedKeyboard& keys, ReportItem item, std::string_view file,
                                char detail) {
  // The enum value is the number of Down presses from the first item: kExternals takes 3.
  for (int i = 0; i < static_cast<int>(item); ++i) keys.Add(keys::kDown);
  keys.Add(keys::kEnter);
  keys.Type(file);
  keys.Add(keys::kEnter);
  if (detail != 0) keys.Add(CharKey(static_cast<uint8_t>(detail)));
  keys.Add(keys::kEscape);
}

editor::MenuExit ReportsTest::RunModule(ScriptedKeyboard& keys) {
  FakeClock clock(LocalDateTime{2024, 5, 22, 12, 0, 0, 0, 3});
  editor::WindowStack windows(screen_);
  editor::EditorContext context{screen_, keys, clock, windows, help_};
  const editor::MenuExit exit = editor::RunReportsModule(context);
  EXPECT_EQ(keys.remaining(), 0u) << "keys left over";
  EXPECT_EQ(windows.depth(), 0u);
  return exit;
}

std::vector<std::string> ReportsTest::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReportsTest::RunReport(ReportItem item, char detail) {
  const std::filesystem::path file = dir() / "RESULT.TXT";
  // An older file would bring up the overwrite question, which the script from AddReportKeys does
  // not answer.
  std::filesystem::remove(file);
  ScriptedKeyboard keys{};
  AddReportKeys(keys, item, "RESULT.TXT", detail);
  RunModule(keys);
  const std::vector<uint8_t> bytes = ReadFileBytes(file);
  std::filesystem::remove(file);
  return {bytes.begin(), bytes.end()};
}

}  // namespace kivo::test
