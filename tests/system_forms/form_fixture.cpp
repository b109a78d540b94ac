/*
 * Plays a key script through an editor module over a KIVO.$$$ written beforehand, then lets the
 * test judge the stored bytes and the screens seen on the way. Prepare keeps the image it wrote,
 * and ExpectOnlyChanged compares the file with it, so Prepare comes before the run. Keyboard and
 * clock watch the same screen, one at key reads and the other at pauses, and EverShown searches
 * both recordings.
 */
#include "tests/system_forms/form_fixture.h"

#include "editor/system_forms/externals_module.h"
#include "editor/system_forms/system_module.h"
#include "editor/ui/working_copy.h"
#include "platform/memory_screen.h"

namespace kivo::test {

namespace fs = std::filesystem;

void RecordingClock::Pause(std::chrono::milliseconds duration) {
  screens_.push_back(screen_);
  fake_.Pause(duration);
}

FormFixture::FormFixture() {
  // This creates the drive directory too, and must precede ScopedCwd, which enters the directory.
  fs::create_directories(work());
  SetEnv("KIVO_DRIVES", "C=" + drive().string());
  SetEnv("RA", std::nullopt);
  SetEnv("PATH", std::nullopt);
  SetEnv("COMSPEC", std::nullopt);
  cwd_ = std::make_unique<ScopedCwd>(work());
}

FormFixture::~FormFixture() {
  // Newest first, so a variable set twice gets its original value back.
  while (!env_.empty()) env_.pop_back();
}

void FormFixture::SetEnv(const std::string& name, std::optional<std::string> value) {
  env_.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
}

void FormFixture::Prepare(const std::function<void(KivoConfig&)>& edit) {
  KivoConfig config;
  config.SetCreationValues();
  if (edit) edit(config);
  // Taken after the edit, so a test's own settings belong to the starting state and do not count
  // as changes.
  before_ = config.Image();
  WriteFileBytes(work() / "KIVO.$$$", before_);
}

void FormFixture::Run(const Keys& keys, const std::function<void(editor::EditorContext&)>& module) {
  // Both recordings start empty, so key index 0 and EverShown refer to this script even when a
  // test runs several.
  keyboard_.ClearScreens();
  keyboard_.Keys(keys.codes());
  clock_.Clear();
  editor::WindowStack windows(screen_);
  editor::EditorContext context{screen_, keyboard_, clock_, windows, help_};
  module(context);
  EXPECT_EQ(keyboard_.remaining(), 0u) << "keys left over";
  EXPECT_EQ(windows.depth(), 0u) << "a window was left open";
}

void FormFixture::RunSystem(const Keys& keys) {
  Run(keys, [](editor::EditorContext& context) { (void)editor::RunSystemModule(context); });
}

void FormFixture::RunExternals(const Keys& keys) {
  Run(keys, [](editor::EditorContext& context) { (void)editor::RunExternalsModule(context); });
}

KivoConfig FormFixture::Stored() const {
  KivoConfig config;
  config.SetImage(ReadFileBytes(work() / "KIVO.$$$"));
  return config;
}

void FormFixture::ExpectOnlyChanged(const std::vector<ByteRange>& allowed) const {
  const std::vector<uint8_t> after = ReadFileBytes(work() / "KIVO.$$$");
  // The size check is fatal because the loop uses the new file's indexes on the old image.
  ASSERT_EQ(after.size(), before_.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before_[i]) continue;
    bool inside = false;
    for (const ByteRange& range : allowed) {
      // The end is exclusive: offset 285 with size 61 allows bytes 285 to 345, but not 346.
      inside = inside || (i >= range.offset && i < range.offset + range.size);
    }
    EXPECT_TRUE(inside) << "byte " << i << " changed";
  }
}

const TextScreen& FormFixture::ScreenAtKey(size_t index) const {
  return keyboard_.ScreenAtKey(index);
}

bool FormFixture::Shows(const TextScreen& screen, std::string_view text) {
  for (const std::string& row : DumpText(screen)) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

bool FormFixture::EverShown(std::string_view text) const {
  for (const auto* screens : {&keyboard_.screens(), &clock_.screens()}) {
    for (const TextScreen& screen : *screens) {
      if (Shows(screen, text)) return true;
    }
  }
  return false;
}

// A field takes one byte more than its capacity, so offset 224 with capacity 60 ends just before
// 285.
ByteRange SetupField(size_t offset, size_t capacity) { return {offset, capacity + 1}; }

// Slots count from 1: number 1 starts at the group's offset, number 3 two slot sizes further on.
ByteRange ExternalSlot(size_t groupOffset, int number) {
  return {KivoConfig::kExternalsOffset + groupOffset +
              ExternalConfig::kSize * static_cast<size_t>(number - 1),
          ExternalConfig::kSize};
}

}  // namespace kivo::test
