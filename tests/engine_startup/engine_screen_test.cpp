// The engine's screen: the status box rows and the fatal error screens, with the pause taken
// through an injected clock.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/fatal_error.h"
#include "engine/status_box.h"
#include "platform/clock.h"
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

struct ErrorScreen {
  int number;
  std::vector<std::tuple<int, int, std::string>> lines;  // column, row, text
  int cursorRow;                                         // below the last line
};

TEST(FatalErrorScreen, AbortingErrorsShowTheirTextPauseAndExit) {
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
    EngineScreen engine;
    TextScreen& screen = engine.model();
    engine.ShowBanner();
    try {
      FatalError(engine, expected.number);
      FAIL() << "FatalError returned";
    } catch (const FatalExit& exit) {
      EXPECT_EQ(exit.exitCode(), expected.number);
    }
    EXPECT_EQ(clock.pausedTotal(), std::chrono::milliseconds(8000));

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
  EngineScreen engine;
  TextScreen& screen = engine.model();
  engine.ShowBanner();
  try {
    FatalError(engine, 8);
    ADD_FAILURE() << "FatalError returned";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.exitCode(), 0);
  }
  EXPECT_EQ(clock.pausedTotal(), std::chrono::milliseconds(0));
  EXPECT_EQ(Row(screen, 6, 12), "Users.BBS NOT found in the specified directory");
  EXPECT_EQ(screen.At(12, 6).attribute, 0x0C);
  EXPECT_EQ(Row(screen, 3), "");  // the banner is gone
  EXPECT_EQ(Row(screen, 8), "");  // no abort text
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
