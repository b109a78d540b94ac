/*
 * Checks how screen cells become terminal output: first the code page table in both directions,
 * then the exact bytes sent when a presenter draws a text screen through the terminal backend into
 * a pipe. The steps of the drawing test build on one another and must stay in order: draining the
 * pipe after each one leaves just the next step's output to compare.
 */
#include "platform/terminal_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/cp437.h"

namespace kivo {
namespace {

// A pipe whose reading end collects what the backend writes.
class Pipe {
 public:
  Pipe() {
    EXPECT_EQ(pipe(fds_), 0);
    // Non-blocking, so that Drain ends with a failed read once the pipe is empty. The writing end
    // is still open then, and a blocking read would wait forever.
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int writeEnd() const { return fds_[1]; }
  std::string Drain() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }

 private:
  int fds_[2];
};

TEST(Cp437, MapsEveryCodeToItsOwnPrintableCharacter) {
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUnicode(0x01), U'\u263A');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'\u2302');
  EXPECT_EQ(Cp437ToUnicode(0x81), U'\u00FC');
  EXPECT_EQ(Cp437ToUnicode(0xAF), U'\u00BB');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'\u2591');
  EXPECT_EQ(Cp437ToUnicode(0xC4), U'\u2500');
  EXPECT_EQ(Cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(Cp437ToUnicode(0xE1), U'\u00DF');
  EXPECT_EQ(Cp437ToUnicode(0xFE), U'\u25A0');
  EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
  // Starts at 1 because code 0 maps to a blank, as 0x20 does, and the way back can give only one
  // of them.
  for (int code = 1; code < 256; ++code) {
    char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_GE(ch, U' ') << code;
    EXPECT_FALSE(ch >= 0x7F && ch < 0xA0) << code;  // no control character
    EXPECT_EQ(Cp437FromUnicode(ch), code) << code;  // and no character twice
  }
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), std::nullopt);
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
}

TEST(TerminalScreenTest, DrawsBoxesAndColoursThenOnlyWhatChanged) {
  Pipe out;
  TerminalScreen terminal(out.writeEnd());
  ScreenPresenter presenter(terminal);
  TextScreen screen;
  screen.DrawFrame(1, 1, 4, 3, FrameStyle::kSingle, MakeAttribute(15, 1));
  screen.WriteText(2, 2, "Hi", MakeAttribute(14, 8));  // yellow, blinking
  screen.SetCursor(1, 14);
  presenter.Present(screen);
  std::string first = out.Drain();

  EXPECT_TRUE(first.starts_with("\x1b[1;1H\x1b[0;97;44m\u250C\u2500\u2500\u2510\x1b[0;37;40m"))
      << first.substr(0, 60);
  // Background 8 is black plus the blink bit, hence 40 and 5.
  EXPECT_NE(first.find("\x1b[2;1H\x1b[0;97;44m\u2502\x1b[0;93;40;5mHi\x1b[0;97;44m\u2502"),
            std::string::npos);
  EXPECT_NE(first.find("\x1b[3;1H\x1b[0;97;44m\u2514\u2500\u2500\u2518"), std::string::npos);
  EXPECT_TRUE(first.ends_with("\x1b[14;1H\x1b[?25h"));
  // 2000 cells: 12 of them box or text, the rest blanks.
  size_t blanks = 0;
  // Escape sequences hold no space and the box characters' UTF-8 bytes are all above 0x7F, so each
  // space byte is one blank cell.
  for (char c : first) blanks += c == ' ';
  EXPECT_EQ(blanks, 2000u - 6u - 6u);

  screen.Put(10, 5, Cell{0xB1, MakeAttribute(14, 4)});
  presenter.Present(screen);
  // Put takes column, then row; the sequence has them the other way round, so (10, 5) becomes
  // 5;10.
  EXPECT_EQ(out.Drain(), "\x1b[5;10H\x1b[0;93;41m\u2592\x1b[14;1H");

  presenter.Present(screen);
  EXPECT_EQ(out.Drain(), "");

  screen.SetCursorVisible(false);
  presenter.Present(screen);
  EXPECT_EQ(out.Drain(), "\x1b[?25l");

  terminal.Finish();
  EXPECT_EQ(out.Drain(), "\x1b[0m\x1b[?25h\x1b[15;1H");
}

TEST(TerminalScreenTest, PipeIsNoTerminal) {
  Pipe out;
  EXPECT_FALSE(IsTerminal(out.writeEnd()));
}

}  // namespace
}  // namespace kivo
