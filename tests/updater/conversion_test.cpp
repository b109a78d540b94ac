// The conversion of a previous-layout image, in memory: every byte of the result against what
// the builder says it must be, spot checks at offsets written out by hand, and the handling of
// the bytes behind string lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/kivo_config.h"
#include "tests/support/temp_dir.h"
#include "tools/previous_config_builder.h"
#include "updater/layout_conversion.h"
#include "updater/previous_layout.h"

namespace kivo {
namespace {

constexpr size_t kOldBlock2 = 47218;
constexpr size_t kNewBlock2 = 47288;
constexpr size_t kNewBlock3 = 47288 + 33561;

// Offsets of slot n (1..10) of group g in each layout, written out independently of the
// record classes.
size_t OldMainSlot(int g, int n) { return 407 + 6600 * g + 660 * (n - 1); }
size_t NewMainSlot(int g, int n) { return 407 + 6610 * g + 661 * (n - 1); }
size_t OldMidnightSlot(int g, int n) { return kOldBlock2 + 510 + 6600 * g + 660 * (n - 1); }
size_t NewMidnightSlot(int g, int n) { return kNewBlock2 + 510 + 6610 * g + 661 * (n - 1); }

// Converts a previous-layout image the way the updater does, through a file.
std::vector<uint8_t> Convert(const std::vector<uint8_t>& previousImage) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "KIVO.CFG", previousImage);
  PreviousConfig previous;
  previous.Load((dir / "KIVO.CFG").string());
  KivoConfig current;
  ConvertPreviousLayout(previous, current);
  return current.Image();
}

std::vector<uint8_t> Bytes(const std::vector<uint8_t>& image, size_t at, size_t length) {
  return {image.begin() + static_cast<ptrdiff_t>(at),
          image.begin() + static_cast<ptrdiff_t>(at + length)};
}

TEST(Conversion, EveryByteOfTheResultIsTheSourceWithPostFromAndExternalsZero) {
  PreviousConfigBuilder builder;
  builder.garbageBehindStrings();
  const std::vector<uint8_t> image = builder.Image();
  ASSERT_EQ(image.size(), 80729u);

  const std::vector<uint8_t> converted = Convert(image);
  ASSERT_EQ(converted.size(), 82889u);
  // The whole image: every field of the setup, the 120 slots, the door strings and switch, the
  // reports and the reserved byte at its new offset with its old value; garbage behind string
  // lengths gone.
  EXPECT_EQ(converted, builder.Expected().Image());

  KivoConfig result;
  result.SetImage(converted);
  for (const ConfigKindInfo& info : ConfigKinds()) {
    if (info.isReport) continue;
    for (int n = 1; n <= 10; ++n) {
      EXPECT_EQ(result.message(info.kind, n).postFrom(), 0) << info.name << " " << n;
      // The source had a co-sysop there: dropping the last byte is what makes it 0.
      EXPECT_NE(builder.source().message(info.kind, n).postFrom(), 0);
    }
  }
  EXPECT_EQ(Bytes(converted, kNewBlock3, 2040), std::vector<uint8_t>(2040, 0));
}

TEST(Conversion, FieldsLandAtTheirNewOffsets) {
  PreviousConfigBuilder builder;  // no garbage: old and new field bytes are then identical
  const std::vector<uint8_t> old = builder.Image();
  const std::vector<uint8_t> now = Convert(old);

  struct Place {
    const char* what;
    size_t oldOffset;
    size_t newOffset;
    size_t length;
  };
  const Place places[] = {
      {"system setup", 0, 0, 407},
      {"times on 1 languageCond", OldMainSlot(0, 1), NewMainSlot(0, 1), 2},
      {"keyword 2 keyword", OldMainSlot(1, 2) + 260, NewMainSlot(1, 2) + 260, 61},
      {"carrier drop 5 whole slot", OldMainSlot(3, 5), NewMainSlot(3, 5), 660},
      {"watchdog 10 secLevelAction", OldMainSlot(6, 10) + 659, NewMainSlot(6, 10) + 659, 1},
      {"door strings", 46607, 46677, 610},
      {"door feature", 47217, 47287, 1},
      {"daily report", kOldBlock2, kNewBlock2, 254},
      {"weekly report", kOldBlock2 + 254, kNewBlock2 + 254, 256},
      {"regular 1 reserved bytes", OldMidnightSlot(0, 1) + 73, NewMidnightSlot(0, 1) + 73, 4},
      {"yearly 4 reserved int", OldMidnightSlot(1, 4) + 511, NewMidnightSlot(1, 4) + 511, 2},
      {"birthday 10 coSysops", OldMidnightSlot(4, 10) + 551, NewMidnightSlot(4, 10) + 551, 108},
      {"reserved byte of block 2", kOldBlock2 + 33510, kNewBlock2 + 33560, 1},
  };
  for (const Place& p : places) {
    EXPECT_EQ(Bytes(now, p.newOffset, p.length), Bytes(old, p.oldOffset, p.length)) << p.what;
    // Distinct values: a field read from a neighbouring place would differ.
    EXPECT_NE(Bytes(old, p.oldOffset, p.length), std::vector<uint8_t>(p.length, 0)) << p.what;
  }
  for (int g = 0; g < 7; ++g) {
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(now[NewMainSlot(g, n) + 660], 0) << g << " " << n;
  }
  EXPECT_EQ(now[kNewBlock2 - 1], 1) << "door feature, the last byte of block 1";
}

TEST(Conversion, BytesBehindAStringLengthComeOutZero) {
  PreviousConfigBuilder builder;
  builder.garbageBehindStrings();
  const std::vector<uint8_t> old = builder.Image();
  const std::vector<uint8_t> now = Convert(old);

  // The subject of upload slot 7, and door string 3.
  for (auto [oldAt, newAt, capacity] :
       {std::tuple<size_t, size_t, size_t>{OldMainSlot(5, 7) + 77, NewMainSlot(5, 7) + 77, 60},
        {46607 + 61 * 2, 46677 + 61 * 2, 60}}) {
    const size_t length = old[oldAt];
    ASSERT_LT(length, capacity) << "the probe needs room behind the text";
    ASSERT_NE(old[oldAt + 1 + length], 0) << "the old file has garbage behind the text";
    EXPECT_EQ(Bytes(now, newAt, 1 + length), Bytes(old, oldAt, 1 + length));
    EXPECT_EQ(Bytes(now, newAt + 1 + length, capacity - length),
              std::vector<uint8_t>(capacity - length, 0));
  }
}

TEST(Conversion, AnOversizedLengthByteIsCutToTheFieldWidth) {
  PreviousConfigBuilder builder;
  std::vector<uint8_t> old = builder.Image();
  // Slot 2 of the monthly messages: subject at 77 (60 characters), sysopOrigin behind it.
  const size_t subject = OldMidnightSlot(2, 2) + 77;
  old[subject] = 0xFF;
  for (size_t i = 1; i <= 60; ++i) old[subject + i] = static_cast<uint8_t>('0' + i % 10);

  const std::vector<uint8_t> now = Convert(old);
  KivoConfig result;
  result.SetImage(now);
  MessageConfig m = result.message(ConfigKind::kMonthly, 2);
  EXPECT_EQ(now[NewMidnightSlot(2, 2) + 77], 60);
  ASSERT_EQ(m.subject().size(), 60u);
  EXPECT_EQ(m.subject().substr(0, 10), "1234567890");
  EXPECT_EQ(m.sysopOrigin(), builder.source().message(ConfigKind::kMonthly, 2).sysopOrigin());
}

}  // namespace
}  // namespace kivo
