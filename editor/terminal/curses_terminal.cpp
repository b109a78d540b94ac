/*
 * Runs curses on the given streams: the constructor starts it, Present shows the screen model,
 * Read fetches single inputs, and the destructor ends it. The locale and the escape delay are set
 * before newterm, which starts curses with them. Resized and a window that is too small both set
 * redrawAll_, and the next Present that finds enough room answers it with a full repaint.
 */
#include "editor/terminal/curses_terminal.h"

#include <langinfo.h>
#include <ncursesw/curses.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "editor/terminal/curses_screen.h"
#include "editor/terminal/signal_restore.h"
#include "editor/terminal/terminal_check.h"
#include "platform/environment.h"

namespace kivo::editor {

namespace {

constexpr int kEscapeDelayMs = 50;

// Code page 437 is drawn as Unicode; curses needs a UTF-8 character type for that.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

std::string TooSmallMessage(int columns, int rows) {
  return "Please make this window at least 80 x 25 for KIVO (it is " + std::to_string(columns) +
         " x " + std::to_string(rows) + ").";
}

// Members are destroyed in reverse order, so the presenter goes before the backend it was built
// on.
struct CursesTerminal::Session {
  SCREEN* screen = nullptr;
  std::unique_ptr<CursesScreen> backend;
  std::unique_ptr<ScreenPresenter> presenter;
  std::unique_ptr<SignalRestore> signalRestore;
  int shownColumns = 0;
  int shownRows = 0;
};

CursesTerminal::CursesTerminal(const TerminalOptions& options)
    : session_(std::make_unique<Session>()) {
  UseUtf8Locale();
  // An ESCDELAY set by the user wins. Otherwise ncurses would by default wait a full second to see
  // whether an Esc begins a key sequence.
  if (!GetEnv("ESCDELAY")) set_escdelay(kEscapeDelayMs);

  if (std::optional<std::string> problem =
          TerminalTypeProblem(options.type, fileno(options.output))) {
    throw std::runtime_error(*problem);
  }
  if (options.restoreOnSignals) {
    session_->signalRestore =
        std::make_unique<SignalRestore>(fileno(options.input), fileno(options.output));
  }
  session_->screen =
      newterm(options.type.empty() ? nullptr : options.type.c_str(), options.output, options.input);
  if (session_->screen == nullptr) {
    throw std::runtime_error("curses cannot start on this terminal (check TERM)");
  }
  set_term(session_->screen);
  // Raw mode delivers Ctrl-C, Ctrl-Z and Ctrl-S as characters instead of letting the terminal
  // driver act on them.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineExtraKeySequences();
  (void)curs_set(0);
  if (session_->signalRestore) session_->signalRestore->TakeSequences();

  session_->backend = std::make_unique<CursesScreen>(DetectPalette());
  session_->presenter = std::make_unique<ScreenPresenter>(*session_->backend);
}

CursesTerminal::~CursesTerminal() {
  // curs_set and endwin act on the current screen, so this one is made current first.
  set_term(session_->screen);
  (void)curs_set(1);
  endwin();
  delscreen(session_->screen);
}

void CursesTerminal::Present(const TextScreen& screen) {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < kScreenRows || columns < kScreenColumns) {
    // Present runs again before each blocking read, so the message is redrawn only on entering
    // this state or when the size has changed.
    if (!tooSmall_ || rows != session_->shownRows || columns != session_->shownColumns) {
      werase(stdscr);
      const std::string message = TooSmallMessage(columns, rows);
      mvwaddnstr(stdscr, 0, 0, message.c_str(), columns);
      (void)curs_set(0);
      wrefresh(stdscr);
    }
    tooSmall_ = true;
    redrawAll_ = true;
    session_->shownRows = rows;
    session_->shownColumns = columns;
    return;
  }
  tooSmall_ = false;
  if (redrawAll_) {
    werase(stdscr);
    // werase empties only curses' own window; clearok makes the next refresh clear and repaint the
    // terminal itself.
    clearok(stdscr, TRUE);
    session_->presenter->Invalidate();
    redrawAll_ = false;
  }
  session_->presenter->Present(screen);
}

void CursesTerminal::Resized() { redrawAll_ = true; }

std::optional<CursesInput> CursesTerminal::Read(bool wait) {
  wtimeout(stdscr, wait ? -1 : 0);
  for (;;) {
    wint_t value = 0;
    // Cleared so that an EINTR left by an earlier call is not taken for this read's, which could
    // retry without end once the input is gone.
    errno = 0;
    const int status = wget_wch(stdscr, &value);
    if (status == KEY_CODE_YES) return CursesInput{true, static_cast<uint32_t>(value)};
    if (status == OK) return CursesInput{false, static_cast<uint32_t>(value)};
    // While polling, nothing has arrived; while waiting, a signal interrupted the read, or the
    // input has ended (the terminal is gone), after which no key can ever come.
    if (!wait) return std::nullopt;
    if (errno != EINTR) throw std::runtime_error("the terminal's input has ended");
  }
}

void CursesTerminal::Beep() { beep(); }

}  // namespace kivo::editor
