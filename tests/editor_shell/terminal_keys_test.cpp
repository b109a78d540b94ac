// The bytes terminals send, decoded by ncurses with each terminal's description and translated
// into the editor's key codes: a curses screen reads from a pipe the test writes into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "editor/terminal/curses_keyboard.h"
#include "editor/terminal/curses_screen.h"
#include "editor/terminal/curses_terminal.h"
#include "editor/ui/editor_keys.h"
#include "tests/support/temp_dir.h"

namespace kivo::editor {
namespace {

// Bytes that are written in one go, and the keys they must give, in this order.
struct KeyCase {
  std::string bytes;
  std::vector<KeyCode> keys;
};

// What every terminal the editor meets sends, whatever TERM says (tmux and PuTTY send the
// xterm and VT220 spellings).
const std::vector<KeyCase>& CommonCases() {
  // An escape byte may be a key of its own, the start of a sequence or the prefix of an Alt key.
  // ESC x gives Alt-X, but ESC 1 gives Esc and then the character 1. ESC in front of the F2
  // sequence gives Alt-F2, while in front of the Up sequence it stays a separate Esc. UTF-8
  // characters arrive as code page 437 codes, such as 0x82 for C3 A9. The literal with the euro
  // sign is split because the "b" would otherwise be read as another hex digit.
  static const std::vector<KeyCase> kCases = {
      {"\033OP", {keys::kF1}},
      {"\033[11~", {keys::kF1}},
      {"\033OQ", {FunctionKey(2)}},
      {"\033[15~", {FunctionKey(5)}},
      {"\033[21~", {keys::kF10}},
      {"\033[1;3Q", {keys::kAltF2}},
      {"\033\033OQ", {keys::kAltF2}},
      {"\033x", {AltKey('X')}},
      {"\033S", {AltKey('S')}},
      {"\033=", {kKeyAltEquals}},
      {"\033[A\033[B\033[C\033[D", {keys::kUp, keys::kDown, keys::kRight, keys::kLeft}},
      {"\033[1~\033[4~", {keys::kHome, keys::kEnd}},
      {"\033[5~\033[6~", {keys::kPageUp, keys::kPageDown}},
      {"\033[2~\033[3~", {keys::kInsert, keys::kDelete}},
      {"\033[1;5D\033[1;5C", {keys::kCtrlLeft, keys::kCtrlRight}},
      {"\x19", {kKeyCtrlY}},
      {"\t\r", {keys::kTab, keys::kEnter}},
      {"\x7f\x08", {keys::kBackspace, keys::kBackspace}},
      {"a=Z", {CharKey('a'), CharKey('='), CharKey('Z')}},
      {"\xc3\xa9\xe2\x96\x91\xce\xb1", {CharKey(0x82), CharKey(0xB0), CharKey(0xE0)}},
      {"\xe2\x82\xac"
       "b",
       {CharKey('b')}},  // the euro sign is not in code page 437
      {"\033", {keys::kEscape}},
      {"\033\033[A", {keys::kEscape, keys::kUp}},
      {"\0331", {keys::kEscape, CharKey('1')}},
  };
  return kCases;
}

// One test instance: the description curses loads, and the cases that run after the common ones.
struct TerminalKeys {
  const char* term;
  std::vector<KeyCase> cases;  // its own spellings
};

const TerminalKeys kTerminals[] = {
    {"xterm-256color",
     {{"\033OH\033OF", {keys::kHome, keys::kEnd}},
      {"\033[H\033[F", {keys::kHome, keys::kEnd}},
      {"\033OA\033OD", {keys::kUp, keys::kLeft}},
      {"\033[12;3~", {keys::kAltF2}}}},
    {"screen", {{"\033OS", {FunctionKey(4)}}, {"\033[17~", {FunctionKey(6)}}}},
    {"linux", {{"\033[[A\033[[E", {keys::kF1, FunctionKey(5)}}, {"\033[20~", {FunctionKey(9)}}}},
};

class TerminalKeysTest : public testing::TestWithParam<TerminalKeys> {};

TEST_P(TerminalKeysTest, SequencesBecomeKeys) {
  // Curses takes the size from these when its output is no terminal.
  test::ScopedEnv lines("LINES", "25");
  test::ScopedEnv columns("COLUMNS", "80");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The stream takes over the read end, so fclose(input) closes it and only fds[1] is closed by
  // hand.
  FILE* input = fdopen(fds[0], "r");
  FILE* output = std::fopen("/dev/null", "w");
  {
    // The inner block destroys the keyboard and the terminal before the streams they use are
    // closed.
    TerminalOptions options;
    options.input = input;
    options.output = output;
    options.type = GetParam().term;
    options.restoreOnSignals = false;
    CursesTerminal terminal(options);
    TextScreen screen;
    CursesKeyboard keyboard(terminal, screen);

    // All cases share one terminal and one keyboard, so a byte left over from one case would spoil
    // the next.
    std::vector<KeyCase> cases = CommonCases();
    cases.insert(cases.end(), GetParam().cases.begin(), GetParam().cases.end());
    for (const KeyCase& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.bytes));
      // The few bytes fit into the pipe's buffer, so the write does not wait for a reader, though
      // this same thread reads them later.
      ASSERT_EQ(write(fds[1], c.bytes.data(), c.bytes.size()),
                static_cast<ssize_t>(c.bytes.size()));
      std::vector<KeyCode> got;
      // The loop ends as soon as the expected number of keys is there. The deadline makes a key
      // that never comes a failed comparison after two seconds instead of a test that hangs.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (got.size() < c.keys.size() && std::chrono::steady_clock::now() < deadline) {
        // ReadKey is called only when a key is ready, so that it cannot block past the deadline.
        if (keyboard.KeyPressed()) {
          got.push_back(keyboard.ReadKey());
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
      EXPECT_EQ(got, c.keys);
      // The loop stops at the expected count, so surplus keys show up only here.
      EXPECT_FALSE(keyboard.KeyPressed());
    }
  }
  close(fds[1]);
  std::fclose(input);
  std::fclose(output);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKeysTest, testing::ValuesIn(kTerminals),
                         [](const testing::TestParamInfo<TerminalKeys>& param) {
                           std::string name = param.param.term;
                           // Test names may hold only letters, digits and underscores:
                           // "xterm-256color" becomes "xterm_256color".
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST(CursesColours, EveryAttributeHasItsOwnPairWithinTheTerminalsPairs) {
  struct Palette {
    // The local struct hides the editor's Palette, hence the qualified name.
    editor::Palette palette;
    int pairs;
  };
  for (const Palette& p : {Palette{editor::Palette::kSixteenColours, 128},
                           Palette{editor::Palette::kEightColours, 64}}) {
    std::set<std::pair<int, bool>> seen;
    // Values below 128 leave out the blink bit, 0x80, and cover 8 backgrounds with 16 foregrounds
    // each.
    for (int attribute = 0; attribute < 128; ++attribute) {
      const CursesStyle style = StyleOf(static_cast<uint8_t>(attribute), p.palette);
      EXPECT_GE(style.pair, 0);
      EXPECT_LT(style.pair, p.pairs);
      EXPECT_FALSE(style.blink);
      seen.insert({style.pair, style.bold});
    }
    // No two attributes may look the same. With 128 pairs the pair alone can tell them apart; with
    // 64 pairs bold has to supply the other half, 64 * 2 = 128.
    EXPECT_EQ(seen.size(), 128u);
    // Pair 0, the terminal's default pair, is the PC's light grey on black.
    EXPECT_EQ(StyleOf(kLightGreyOnBlack, p.palette), CursesStyle{});
  }
  EXPECT_TRUE(StyleOf(0x8C, editor::Palette::kSixteenColours).blink);
  EXPECT_TRUE(StyleOf(0x1C, editor::Palette::kEightColours).bold);  // light red: bright
  EXPECT_TRUE(StyleOf(0x70, editor::Palette::kMonochrome).reverse);
  // PC colour order (blue first) against the terminal's (red first).
  EXPECT_EQ(CursesColourOf(1), 4);
  // The red and blue bits change places and the bright bit stays: 6 (4 + 2) becomes 3 (1 + 2), and
  // 12 (8 + 4) becomes 9 (8 + 1).
  EXPECT_EQ(CursesColourOf(6), 3);
  EXPECT_EQ(CursesColourOf(12), 9);
}

}  // namespace
}  // namespace kivo::editor
