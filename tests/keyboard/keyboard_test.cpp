/*
 * Checks how bytes typed at a terminal become key codes, how those codes are built, and how a
 * scripted keyboard plays keys back. TranslateTerminalInput returns one key at a time and sets its
 * second argument to the number of bytes it used, so a caller can drop those and call again with
 * the rest. No key and a count of zero means wait for more bytes; no key and a higher count means
 * skip that many.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace kivo {
namespace {

// Several terminals' spellings of one key must give the same code, and the case of a letter after
// ESC makes no difference. Characters beyond ASCII arrive as UTF-8 and leave as code page 437, so
// C3 A9 gives 0x82.
TEST(TerminalInput, SequencesOfTheKeysTheProgramsUse) {
  struct Case {
    std::string bytes;
    KeyCode key;
  } cases[] = {
      {"\x1bOP", keys::kF1},
      {"\x1b[11~", keys::kF1},
      {"\x1b[[A", keys::kF1},
      {"\x1bOQ", FunctionKey(2)},
      {"\x1b[15~", FunctionKey(5)},
      {"\x1b[21~", keys::kF10},
      {"\x1b[1;3Q", keys::kAltF2},
      {"\x1b\x1bOQ", keys::kAltF2},
      {"\x1b[A", keys::kUp},
      {"\x1bOB", keys::kDown},
      {"\x1b[C", keys::kRight},
      {"\x1b[D", keys::kLeft},
      {"\x1b[H", keys::kHome},
      {"\x1b[1~", keys::kHome},
      {"\x1b[F", keys::kEnd},
      {"\x1b[4~", keys::kEnd},
      {"\x1b[2~", keys::kInsert},
      {"\x1b[3~", keys::kDelete},
      {"\x1b[5~", keys::kPageUp},
      {"\x1b[6~", keys::kPageDown},
      {"\x1b[1;5D", keys::kCtrlLeft},
      {"\x1b[1;5C", keys::kCtrlRight},
      {"\x1bx", AltKey('X')},
      {"\x1bX", AltKey('x')},
      {"\r", keys::kEnter},
      {"\t", keys::kTab},
      {"\x7f", keys::kBackspace},
      {"\x1b", keys::kEscape},
      {"a", CharKey('a')},
      {"\xc3\xa9", CharKey(0x82)},
      {"\xe2\x94\x80", CharKey(196)},
  };
  for (const Case& c : cases) {
    size_t used = 0;
    std::optional<KeyCode> key = TranslateTerminalInput(c.bytes, used);
    ASSERT_TRUE(key.has_value()) << testing::PrintToString(c.bytes);
    EXPECT_EQ(*key, c.key) << testing::PrintToString(c.bytes);
    // Each row holds exactly one key, so a smaller count would leave bytes behind to be read as a
    // second key.
    EXPECT_EQ(used, c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalInput, IncompleteWaitsUnknownIsSkippedAndTheRestStays) {
  // Starts at 99 so that the checks for zero prove the call wrote the count.
  size_t used = 99;
  EXPECT_FALSE(TranslateTerminalInput("\x1b[1;5", used).has_value());
  EXPECT_EQ(used, 0u);  // more bytes to come
  EXPECT_FALSE(TranslateTerminalInput("\xe2\x94", used).has_value());
  EXPECT_EQ(used, 0u);
  EXPECT_FALSE(TranslateTerminalInput("\x1b[99~x", used).has_value());
  EXPECT_EQ(used, 5u);  // skipped, the "x" is the next key
  std::optional<KeyCode> key = TranslateTerminalInput("\x1b[Ab", used);
  EXPECT_EQ(key, keys::kUp);
  EXPECT_EQ(used, 3u);
}

// An extended key has its scan code in the high byte and zero in the low one: F10 is 0x3B + 9 =
// 0x44, so 0x4400. Keys without a code give 0, as does KeyChar for a key without a character.
TEST(KeyCodes, BiosValues) {
  EXPECT_EQ(AltKey('a'), 0x1E00);
  EXPECT_EQ(AltKey('Z'), 0x2C00);
  EXPECT_EQ(AltKey('1'), 0);
  EXPECT_EQ(FunctionKey(1), 0x3B00);
  EXPECT_EQ(FunctionKey(10), 0x4400);
  EXPECT_EQ(FunctionKey(11), 0);
  EXPECT_EQ(KeyChar(keys::kEnter), '\r');
  EXPECT_EQ(KeyChar(keys::kUp), 0);
}

TEST(ScriptedKeyboard, PlaysBackThenFailsTheTestWhenTheScriptRunsOut) {
  ScriptedKeyboard keyboard{keys::kF1};
  keyboard.Type("ok");
  keyboard.Add(keys::kEnter);
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), keys::kF1);
  EXPECT_EQ(keyboard.ReadKey(), CharKey('o'));
  EXPECT_EQ(keyboard.ReadKey(), CharKey('k'));
  EXPECT_EQ(keyboard.ReadKey(), keys::kEnter);
  EXPECT_FALSE(keyboard.KeyPressed());
  EXPECT_THROW(keyboard.ReadKey(), ScriptExhausted);
}

}  // namespace
}  // namespace kivo
