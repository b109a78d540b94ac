// Where a program's screen model goes: the output a program is given by its main and passes
// down to whatever draws (no screen of its own is kept anywhere else).
//
//   on a terminal:  TerminalScreen terminal(STDOUT_FILENO); BackendOutput output(terminal);
//   in a test:      MemoryScreen memory; BackendOutput output(memory);
//   otherwise:      PlainTextOutput output(stdout), or no output at all where the program
//                   prints its last screen by itself.
#pragma once

#include <cstdio>

#include "platform/text_screen.h"

namespace kivo {

class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;
  // Shows the screen as it now is.
  virtual void Show(const TextScreen& screen) = 0;
};

// Shows the screens through a backend: the terminal, or the memory screen of a test. Only the
// cells that changed since the last screen shown are sent.
class BackendOutput : public ScreenOutput {
 public:
  explicit BackendOutput(ScreenBackend& backend) : presenter_(backend) {}
  void Show(const TextScreen& screen) override { presenter_.Present(screen); }

 private:
  ScreenPresenter presenter_;
};

// For an output that is no terminal (a pipe, a log file): no escape codes, but the text of each
// row of a shown screen that holds any, as one plain UTF-8 line without the blanks around it,
// so the message can still be read. A cleared screen writes nothing.
class PlainTextOutput : public ScreenOutput {
 public:
  explicit PlainTextOutput(std::FILE* out) : out_(out) {}
  void Show(const TextScreen& screen) override;

 private:
  std::FILE* out_;
};

}  // namespace kivo
