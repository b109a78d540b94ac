// kivocfg in a tmux pane: the command lines the tests run and readers of the pane's cells.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace kivo::test {

// A row (1-based) of a captured pane as characters, so that columns count cells, not bytes.
std::u32string PaneRow(const std::vector<std::string>& lines, int row);
// `count` cells of a row from a column on.
std::u32string PaneCells(const std::vector<std::string>& lines, int column, int row, size_t count);

TmuxOptions KivocfgPane(const std::string& command, const std::filesystem::path& dir,
                        const std::string& term = "xterm-256color", int rows = 25);

// `editor` run by a shell that notes the terminal's modes before and after it and its exit
// code (files stty.before, stty.after, exit.code in the directory) and then prints
// "kivocfg ended".
std::string WithModesKept(const std::string& editor);

// Waits for the end of a WithModesKept run and checks the exit code and that the terminal's
// modes are those it had before.
void ExpectTerminalGivenBack(TmuxSession& tmux, const std::filesystem::path& dir,
                             const std::string& exitCode);

}  // namespace kivo::test
