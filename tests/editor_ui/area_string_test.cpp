// The rules of a message area string that the area switch and field of every form keep, read
// as the engine reads them.
#include "editor/ui/area_string.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kivo::editor {
namespace {

// Only a leading J in either case means JAM; everything else, even an empty string or an unknown
// letter, counts as Hudson.
TEST(AreaString, TypeAndNotSetAreReadInEitherCase) {
  EXPECT_EQ(AreaTypeOf("JC:\\JAM\\BASE"), AreaType::kJam);
  EXPECT_EQ(AreaTypeOf("jc:\\jam\\base"), AreaType::kJam);
  EXPECT_EQ(AreaTypeOf("H042"), AreaType::kHudson);
  EXPECT_EQ(AreaTypeOf(""), AreaType::kHudson);
  EXPECT_EQ(AreaTypeOf("X1"), AreaType::kHudson);
  for (const char* unset : {"", "H000", "h000"}) EXPECT_TRUE(AreaNotSet(unset)) << unset;
  // "Not set" is no numeric test: H0000 has the value zero too, yet it counts as set, as does a
  // bare H.
  for (const char* set : {"H", "H001", "J", "J000", "H0000"}) EXPECT_FALSE(AreaNotSet(set)) << set;
}

// A changed type leaves just the new letter. With the same type the text stays, though a small j
// is made a capital; an empty string already counts as Hudson and so stays empty.
TEST(AreaString, TheTypeSwitchClearsOnlyAChangedType) {
  struct Case {
    const char* area;
    AreaType shown;
    const char* after;
  } cases[] = {
      {"H042", AreaType::kJam, "J"},       {"JC:\\A", AreaType::kHudson, "H"},
      {"H042", AreaType::kHudson, "H042"}, {"jC:\\A", AreaType::kJam, "JC:\\A"},
      {"", AreaType::kHudson, ""},         {"", AreaType::kJam, "J"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AreaAfterTypeSwitch(c.area, c.shown), c.after) << c.area;
  }
}

TEST(AreaString, WhatTheFieldShowsAndWhatItStores) {
  EXPECT_EQ(ShownAreaText("H042"), "042");
  EXPECT_EQ(ShownAreaText("H7"), "007");
  EXPECT_EQ(ShownAreaText("H"), "000");
  EXPECT_EQ(ShownAreaText(""), "000");
  EXPECT_EQ(ShownAreaText("Hx1"), "x1");  // no number: shown as it is
  EXPECT_EQ(ShownAreaText("JC:\\JAM\\BASE"), "C:\\JAM\\BASE");
  EXPECT_EQ(HudsonNumberOf("042"), 42);
  EXPECT_EQ(HudsonNumberOf(""), 0);
  // Four digits are refused, whereas an empty field reads as 0.
  EXPECT_EQ(HudsonNumberOf("1000"), std::nullopt);
  EXPECT_EQ(HudsonNumberOf("4x"), std::nullopt);
  EXPECT_EQ(HudsonArea(0), "H000");
  EXPECT_EQ(HudsonArea(200), "H200");
  // The letter and the path share 60 characters, so 59 of the 70 remain.
  const std::string path(70, 'A');
  EXPECT_EQ(JamArea(path), "J" + std::string(59, 'A'));
  EXPECT_EQ(JamArea("/srv/Jam"), "J/srv/Jam");
}

}  // namespace
}  // namespace kivo::editor
