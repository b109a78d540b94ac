// The engine log (KIVO.LOG or the configured name): one time-stamped line per step.
//
// Each line is written whole at once, so the log is complete on disk between lines and other
// programs may read or rotate it then. The run keeps the log open from one line to the next;
// before every line the log name is bound afresh from blocks 1 and 2 of KIVO.CFG, so a
// configuration saved while the engine runs takes effect at once, and the file at that name
// is compared with the open one (its identity, mode and owner): a log of another name, one that
// another program moved away or replaced, or one whose mode or owner changed is opened anew, as
// though every line opened it. A process made by fork does not use the log its parent holds
// open (the two would share its locks), but opens its own at its first line.
//
// A line: marker ('>' information, '!' warning or posting step), blank, "DD-Mon", blank,
// "HH:MM:SS", blank, "KV0" + node text, blank, text; lines end in CR LF.
//
// Several nodes may share one log: each append takes a one-byte lock of the log (far behind
// its end, so readers are not concerned) around its seek to the end and its write, so that no
// line overwrites another. A log that another program moved away between two lines is
// started anew by the next line. The log keeps whole lines: a line whose write fails (a full
// disk) is taken out again, and a log found ending inside a line (a run that died while it
// wrote) gets a line end before the next line. A log that cannot be opened or written (a missing
// directory, a full disk) is a RuntimeError, like every other file of the system's own.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

enum class LogType { kInfo = 1, kWarning = 2 };

// Reads blocks 1 and 2 of KIVO.CFG and answers the bound log file name: `logFile` upper-cased
// with every "*N" replaced by the node text, or "KIVO.LOG" when empty.
std::string OpenLog(std::string_view nodeText);
// Creates the log with its header line "KIVO v1.31 Log created" and an empty line when it
// cannot be opened for reading; otherwise leaves it unchanged.
void StartLog(std::string_view nodeText);
// Appends one line of the given type.
void LogLine(LogType type, std::string_view text, std::string_view nodeText);
// Appends one empty line (between the sections of a run).
void LogBlankLine(std::string_view nodeText);

}  // namespace kivo
