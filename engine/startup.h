// The start-up steps of a run: the node, KIVO.CFG, the RemoteAccess directory, CONFIG.RA, the
// RemoteAccess log path and the check that the log can be opened.
//
// The text rules (node number, substitutions, paths) are plain functions of their inputs; the
// steps apply them to the run context and raise the fatal errors of start-up: 9 when KIVO.CFG
// cannot be opened, 1 when no RemoteAccess directory is given, 2 when CONFIG.RA is not found,
// 6 when the RemoteAccess log cannot be opened; each screen names the path and the reason, and
// those after KIVO.CFG go to the log too. Any other failure on KIVO.CFG or CONFIG.RA (a short
// file, a refused open) is a RuntimeError.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/state_record.h"
#include "engine/run_context.h"

namespace kivo {

// The run's texts (the node text, the RemoteAccess directory) hold up to 255 characters; a
// longer value from the environment or the command line is cut.
inline constexpr size_t kRunStringCapacity = 255;

// The node text as given: `task` when it is set and not empty, else the first command-line
// argument, else empty.
std::string RawNodeText(const std::optional<std::string>& task, std::span<const std::string> args);

// The numeric value of a node text: leading blanks skipped, an optional sign, then decimal
// digits up to the end of the text. A text that is no such number, or whose value does not
// fit in 16 bits, answers 0.
int16_t NodeNumberOf(std::string_view text);

// The node text of the run: `raw` when its numeric value is 1..255, otherwise "1".
std::string SettleNodeText(std::string_view raw);

// `directory` with every "*N", then "%TASK%", then "%NODE%", then "%TASK", then "%NODE"
// replaced by `node`, in that order of patterns. The directory is expected in upper case.
std::string SubstituteNode(std::string_view directory, std::string_view node);

// The RemoteAccess directory of the run: `configured` upper-cased with the node substituted.
std::string RaDirectoryFor(std::string_view configured, std::string_view node);

// The DOS path of CONFIG.RA in a RemoteAccess directory: a "CONFIG.RA" in it is removed (so
// the setting may name the file itself), then trailing separators, then "\Config.Ra" is
// appended.
std::string ConfigRaPathIn(std::string_view raDirectory);

// The RemoteAccess log path: CONFIG.RA's log name upper-cased, every "*N" replaced by `node`.
std::string RaLogPathFor(std::string_view logFileName, std::string_view node);

// Start-up step: the session part of the in-memory state record, reset before anything is
// read: the ten status bytes 'X', the caller's values and lists empty or 0, the pending flags
// false, flagsMatch true.
void ResetSessionState(StateRecord& state);

// Start-up step: removes the temporary files of ours that a dead writer left in the current
// directory (platform/temporary_file.h), and deletes BDAY.TMP and SCAN.TMP there, leftovers of
// an interrupted daily pass, unless KIVODAY.DAT records that pass as unfinished: the run that
// finishes it takes its lists up again.
void DeleteLeftoverLists();

// Start-up step: reads blocks 1 and 2 of KIVO.CFG into the context; fatal error 9 when the
// file cannot be opened.
void ReadKivoConfig(RunContext& ctx);

// Start-up step: settles the node text from TASK or the first argument; from here on the log
// can be named.
void SettleNode(RunContext& ctx, std::span<const std::string> args);

// Start-up step: a KIVO_DRIVES that cannot be understood in full (DriveMappingProblem) is
// reported once, with its whole value, on standard error and as a warning in the log (started
// for it when it does not exist yet). A log that cannot be written here is left to StartLog.
void ReportDriveMapping(RunContext& ctx);

// Start-up step: settles the RemoteAccess directory from the configuration's `raPath` or the
// environment variable RA (fatal error 1 when both are empty).
void SettleRaDirectory(RunContext& ctx);

// Start-up step: reads the first 6331 bytes of CONFIG.RA; fatal error 2 when the file (or its
// directory, or its drive) does not exist.
void ReadConfigRa(RunContext& ctx);

// Start-up steps: binds the RemoteAccess log path and opens and closes the log with the
// reverse line reader; fatal error 6 when that fails.
void CheckRaLog(RunContext& ctx);

}  // namespace kivo
