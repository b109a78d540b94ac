/*
 * Checks that a PresentingClock runs its callback before it hands a pause on to the clock it
 * wraps.
 */
#include "editor/terminal/presenting_clock.h"

#include <gtest/gtest.h>

namespace kivo::editor {
namespace {

TEST(PresentingClock, ShowsTheScreenBeforeEachPause) {
  FakeClock inner(LocalDateTime{2026, 12, 5, 10, 0, 0, 0, 6});
  std::vector<std::chrono::milliseconds> pausedWhenPresented;
  PresentingClock clock(inner, [&] { pausedWhenPresented.push_back(inner.pausedTotal()); });
  clock.Pause(std::chrono::seconds(6));
  clock.Pause(std::chrono::seconds(1));
  // The callback records 0 s and then 6 s; run after the pause, it would record 6 s and 7 s.
  EXPECT_EQ(pausedWhenPresented, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(0),
                                                                         std::chrono::seconds(6)}));
  EXPECT_EQ(inner.pausedTotal(), std::chrono::seconds(7));
  EXPECT_EQ(clock.Now().second, 7);
}

}  // namespace
}  // namespace kivo::editor
