// A clock whose pauses first show the screen: a window meant to stand for a few seconds (a
// warning) is drawn on the terminal before the pause, since only the keyboard shows the screen
// otherwise. Time and ticks are the inner clock's.
#pragma once

#include <functional>

#include "platform/clock.h"

namespace kivo::editor {

class PresentingClock : public Clock {
 public:
  PresentingClock(Clock& inner, std::function<void()> present)
      : inner_(inner), present_(std::move(present)) {}

  LocalDateTime Now() override { return inner_.Now(); }
  void Pause(std::chrono::milliseconds duration) override {
    present_();
    inner_.Pause(duration);
  }
  uint32_t TimerTicks() override { return inner_.TimerTicks(); }

 private:
  Clock& inner_;
  std::function<void()> present_;
};

}  // namespace kivo::editor
