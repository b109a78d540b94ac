// The engine's screen: the status box rows and the fatal error screens, with the pause taken
// through an injected clock and standard error captured in memory.
#include <errno.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "engine/fatal_error.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/memory_screen.h"
#include "platform/screen_output.h"
#include "platform/text_screen.h"

namespace kivo {
namespace {

std::string Row(const TextScreen& screen, int row, int from = 1) {
  std::string text;
  for (int column = from; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(screen.At(column, row).ch));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(StatusBox, ActionAndResultRowsInTheirColours) {
  EngineScreen engine;
  TextScreen& screen = engine.model();
  engine.ShowBanner();
  engine.DrawStatusBox();
  engine.ShowAction("Scanning.....");
  engine.ShowResult("All checks complete.....");

  EXPECT_EQ(Row(screen, 3).substr(0, 11), "KIVO v1.31+");
  EXPECT_EQ(Row(screen, 4), "\xB3");
  EXPECT_EQ(Row(screen, 5),
            "\xC3\xC4"
            "Action"
            "\xC4\xAF"
            "  Scanning.....");
  EXPECT_EQ(Row(screen, 6),
            "\xC0\xC4"
            "Result"
            "\xC4\xAF"
            "  All checks complete.....");
  for (int column = 1; column <= 10; ++column) {
    EXPECT_EQ(screen.At(column, 5).attribute, 0x0F);
    EXPECT_EQ(screen.At(column, 6).attribute, 0x0F);
  }
  EXPECT_EQ(screen.At(1, 4).attribute, 0x0F);
  EXPECT_EQ(screen.At(13, 5).attribute, 0x0E);
  EXPECT_EQ(screen.At(13, 6).attribute, 0x0A);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 14);
  EXPECT_EQ(screen.textAttribute(), 0x07);

  // A new text replaces the whole old one; a text too long for the row stops at its end.
  engine.ShowAction("Done");
  EXPECT_EQ(Row(screen, 5),
            "\xC3\xC4"
            "Action"
            "\xC4\xAF"
            "  Done");
  engine.ShowResult(std::string(100, 'r'));
  EXPECT_EQ(Row(screen, 6, 13), std::string(68, 'r'));
  EXPECT_EQ(Row(screen, 7), "");
}

// A stream in memory for the lines a screen writes when nobody watches it.
class CapturedErrors {
 public:
  CapturedErrors() : stream_(open_memstream(&data_, &size_)) {}
  ~CapturedErrors() {
    std::fclose(stream_);
    std::free(data_);
  }
  std::FILE* stream() { return stream_; }
  std::string text() {
    std::fflush(stream_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};

// An engine screen that a person watches (it is shown on a memory screen, as on the terminal)
// or that nobody does (no output, as when standard output is no terminal).
class TestScreen {
 public:
  explicit TestScreen(bool watched) : output_(memory_), engine_(watched ? &output_ : nullptr) {}
  EngineScreen& engine() { return engine_; }
  TextScreen& model() { return engine_.model(); }

 private:
  MemoryScreen memory_;
  BackendOutput output_;
  EngineScreen engine_;
};

// Shows screen `number`; answers the exit code it ended with.
int ShowScreen(EngineScreen& engine, int number, std::FILE* errors,
               const FatalReport& report = {}) {
  try {
    FatalError(engine, number, report, errors);
  } catch (const FatalExit& exit) {
    return exit.exitCode();
  }
  ADD_FAILURE() << "FatalError returned";
  return -1;
}

struct ErrorScreen {
  int number;
  std::vector<std::tuple<int, int, std::string>> lines;  // column, row, text
  int cursorRow;                                         // below the last line
};

TEST(FatalErrorScreen, AbortingErrorsShowTheirTextPauseWhenWatchedAndExit) {
  const std::vector<ErrorScreen> screens = {
      {1,
       {{1, 1, ""},
        {1, 2, "Error 1: Make sure you have the RA Environment variable set in Autoexec.Bat"},
        {1, 3, "EG SET RA = C:\\RA"},
        {1, 4, ""},
        {1, 5, "KIVO Aborting!"}},
       6},
      {2,
       {{12, 6, "Error 2: Config.Ra NOT found in the specified directory"},
        {1, 7, ""},
        {1, 8, "KIVO Aborting!"}},
       9},
      {6,
       {{12, 5, ""},
        {1, 6, "The RA LogFile Cannot be opened"},
        {1, 7, ""},
        {1, 8, "Either the path/logfile defined in Config.RA doesn't exist, OR"},
        {1, 9, "the RA log is locked by another process..."},
        {1, 10, ""},
        {1, 11, "KIVO Aborting!"}},
       12},
      {9,
       {{12, 6, "          !! Unable to open KIVO Configuration file !!"},
        {1, 7, ""},
        {1, 8, "KIVO NEEDS to have a Configuration file in order to run..........."},
        {1, 9, "Please run the configuration program supplied with KIVO in order to"},
        {1, 10, "make this file..."},
        {1, 11, ""},
        {1, 12, "KIVO Aborting!"}},
       13},
  };
  for (const ErrorScreen& expected : screens) {
    SCOPED_TRACE("error " + std::to_string(expected.number));
    FakeClock clock(LocalDateTime{});
    ScopedClock scoped(clock);
    TestScreen watched(/*watched=*/true);
    TextScreen& screen = watched.model();
    watched.engine().ShowBanner();
    CapturedErrors errors;
    EXPECT_EQ(ShowScreen(watched.engine(), expected.number, errors.stream()), expected.number);
    EXPECT_EQ(clock.pausedTotal(), std::chrono::milliseconds(8000));
    EXPECT_EQ(errors.text(), "");  // a person reads the screen

    std::vector<bool> rowUsed(kScreenRows + 1, false);
    for (const auto& [column, row, text] : expected.lines) {
      EXPECT_EQ(Row(screen, row, column), text) << "row " << row;
      rowUsed[row] = true;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
      if (!rowUsed[row]) {
        EXPECT_EQ(Row(screen, row), "") << "row " << row;
      }
      // Cleared in light red: every cell, written or not.
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(screen.At(column, row).attribute, 0x0C) << column << "," << row;
      }
    }
    EXPECT_EQ(screen.cursorRow(), expected.cursorRow);
    EXPECT_EQ(screen.textAttribute(), 0x07);
  }
}

TEST(FatalErrorScreen, UsersBbsScreenEndsTheRunWithCodeZeroWithoutPause) {
  FakeClock clock(LocalDateTime{});
  ScopedClock scoped(clock);
  TestScreen watched(/*watched=*/true);
  TextScreen& screen = watched.model();
  watched.engine().ShowBanner();
  CapturedErrors errors;
  EXPECT_EQ(ShowScreen(watched.engine(), 8, errors.stream()), 0);
  EXPECT_EQ(clock.pausedTotal(), std::chrono::milliseconds(0));
  EXPECT_EQ(Row(screen, 6, 12), "Users.BBS NOT found in the specified directory");
  EXPECT_EQ(screen.At(12, 6).attribute, 0x0C);
  EXPECT_EQ(Row(screen, 3), "");  // the banner is gone
  EXPECT_EQ(Row(screen, 8), "");  // no abort text
}

// Without a terminal the screen ends the run at once and its lines go to standard error behind
// the program's name; the path and the reason stand below the screen's own text, from its
// first column.
TEST(FatalErrorScreen, UnwatchedScreensEndAtOnceWithTheirLinesOnStandardError) {
  FakeClock clock(LocalDateTime{});
  ScopedClock scoped(clock);
  TestScreen unwatched(/*watched=*/false);
  TextScreen& screen = unwatched.model();
  CapturedErrors errors;
  const FatalReport report{.path = "/no/such/dir/Config.Ra", .reason = "directory not found"};
  EXPECT_EQ(ShowScreen(unwatched.engine(), 2, errors.stream(), report), 2);
  EXPECT_EQ(clock.pausedTotal(), std::chrono::milliseconds(0));
  EXPECT_EQ(Row(screen, 8, 1), "KIVO Aborting!");
  EXPECT_EQ(Row(screen, 9, 12), "Path: /no/such/dir/Config.Ra");
  EXPECT_EQ(Row(screen, 10, 12), "Reason: directory not found");
  EXPECT_EQ(screen.At(12, 10).attribute, 0x0C);
  const std::string program = program_invocation_short_name;
  EXPECT_EQ(errors.text(), program + ": Error 2: Config.Ra NOT found in the specified directory\n" +
                               program + ": KIVO Aborting!\n" + program +
                               ": Path: /no/such/dir/Config.Ra\n" + program +
                               ": Reason: directory not found\n");

  // A report may end screen 8 with another code than 0, and a path longer than the row takes
  // the rows it runs into.
  CapturedErrors more;
  const std::string longPath = "/" + std::string(90, 'd') + "/USERS.BBS";
  EXPECT_EQ(ShowScreen(unwatched.engine(), 8, more.stream(),
                       {.path = longPath, .reason = "access denied", .exitCode = 5}),
            5);
  EXPECT_EQ(Row(screen, 8, 12), "Path: " + longPath.substr(0, 63));
  EXPECT_EQ(Row(screen, 10, 12), "Reason: access denied");
  EXPECT_NE(more.text().find(": Path: " + longPath + "\n"), std::string::npos) << more.text();
}

TEST(FatalErrorScreen, OtherNumbersDoNothing) {
  FakeClock clock(LocalDateTime{});
  ScopedClock scoped(clock);
  EngineScreen engine;
  TextScreen& screen = engine.model();
  engine.ShowBanner();
  engine.ShowResult("kept");
  for (int number : {0, 3, 7, 10, -1}) FatalError(engine, number);
  EXPECT_EQ(Row(screen, 6, 13), "kept");
  EXPECT_EQ(clock.pausedTotal(), std::chrono::milliseconds(0));
}

}  // namespace
}  // namespace kivo
