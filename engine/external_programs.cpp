#include "engine/external_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/dates.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/daily_progress.h"
#include "engine/engine_log.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

// The interpreter's internal commands as the table holds them: four characters at most, so a
// longer command is known only by a name of four characters or less ("ERAS", not "ERASE").
constexpr std::array<std::string_view, 37> kInternalCommands = {
    "BREA", "CALL", "CD",   "CHCP", "CHDI", "CLS",  "COPY", "CTTY", "DATE", "DEL",
    "DIR",  "ECHO", "ERAS", "ERRO", "EXIS", "EXIT", "FOR",  "GOTO", "IF",   "MD",
    "MKDI", "NOT",  "PATH", "PAUS", "PROM", "REM",  "REN",  "RENA", "RD",   "RMDI",
    "SET",  "SHIF", "TIME", "TYPE", "VER",  "VERI", "VOL"};

// The longest program path a DOS buffer takes.
constexpr size_t kMaxProgramPath = 79;
// The longest parameter text a DOS command tail takes.
constexpr size_t kMaxParameters = 127;

constexpr std::string_view kBatchExtension = ".BAT";
constexpr std::array<std::string_view, 3> kProgramExtensions = {".COM", ".EXE", ".BAT"};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A program name taken apart: the directory as written (with its trailing separator, or a
// drive "X:" alone), the file name and its extension with the dot.
struct NameParts {
  std::string directory;
  std::string file;
  std::string extension;
};

NameParts SplitProgramName(std::string_view name) {
  NameParts parts;
  std::string_view rest = name;
  const size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) {
    parts.directory = std::string(name.substr(0, separator + 1));
    rest = name.substr(separator + 1);
  } else if (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':') {
    parts.directory = std::string(name.substr(0, 2));
    rest = name.substr(2);
  }
  const size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = std::string(rest.substr(dot));
    rest = rest.substr(0, dot);
  }
  parts.file = std::string(rest);
  return parts;
}

bool IsDriveOnly(std::string_view directory) {
  return directory.size() == 2 && IsLetter(directory[0]) && directory[1] == ':';
}

// A PATH value in DOS style separates its entries with ";", and its ":" follow drive letters:
// it holds a ";" or a backslash, or starts with a drive. Any other value is the host's style,
// separated with ":".
bool IsDosStylePath(std::string_view value) {
  return value.find_first_of(";\\") != std::string_view::npos ||
         (value.size() >= 2 && IsLetter(value[0]) && value[1] == ':');
}

// The directories of PATH in order, empty entries dropped.
std::vector<std::string> PathDirectories() {
  std::vector<std::string> directories;
  const std::optional<std::string> path = GetEnv("PATH");
  if (!path) return directories;
  const char separator = IsDosStylePath(*path) ? ';' : ':';
  std::string_view rest(*path);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(separator), rest.size());
    if (end > 0) directories.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return directories;
}

// `directory` (as written; empty for the current directory) and `file` joined in DOS form,
// every doubled backslash reduced to one.
std::string DosJoin(std::string_view directory, std::string_view file) {
  std::string joined(directory);
  if (!joined.empty() && !IsSeparator(joined.back()) && joined.back() != ':') joined += '\\';
  joined += file;
  std::string reduced;
  for (char c : joined) {
    if (c == '\\' && !reduced.empty() && reduced.back() == '\\') continue;
    reduced += c;
  }
  return reduced;
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutable(const std::string& hostPath) { return access(hostPath.c_str(), X_OK) == 0; }

// The host path of `file` in `directory`, when it is there as a regular file (and, with
// `executableOnly`, executable).
std::optional<std::string> Probe(std::string_view directory, std::string_view file,
                                 bool executableOnly) {
  const std::string dosPath = DosJoin(directory, file);
  if (dosPath.size() > kMaxProgramPath) return std::nullopt;
  const HostPath host = ResolveDosPath(dosPath);
  if (host.error != 0 || !IsRegularFile(host.path)) return std::nullopt;
  if (executableOnly && !IsExecutable(host.path)) return std::nullopt;
  // Absolute, so that a shell given the path does not look it up along PATH instead.
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(host.path, ignored);
  return absolute.empty() ? host.path : absolute.string();
}

std::vector<std::string> SplitOnBlanks(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

// Shows the group at work for an active entry.
void ShowScanning(std::string_view group) {
  ShowAction(kScanningText);
  ShowResult("Executing '" + std::string(group) + "' external programs");
}

// Runs and logs a due entry, then takes the state record back from KIVO.DAT.
void RunEntry(RunContext& ctx, const ExternalConfig& entry) {
  (void)RunAndLogExternal(ctx, entry.commandLine());
  ReloadRunState(ctx);
}

}  // namespace

bool IsInternalCommand(std::string_view upperName) {
  return std::find(kInternalCommands.begin(), kInternalCommands.end(), upperName) !=
         kInternalCommands.end();
}

std::optional<FoundProgram> FindExternalProgram(std::string_view upperName) {
  if (upperName.empty()) return std::nullopt;
  const NameParts parts = SplitProgramName(upperName);
  if (parts.file.empty() && parts.extension.empty()) return std::nullopt;

  std::vector<std::string> directories{parts.directory};
  if (parts.directory.empty() || IsDriveOnly(parts.directory)) {
    const std::vector<std::string> path = PathDirectories();
    directories.insert(directories.end(), path.begin(), path.end());
  }
  for (const std::string& directory : directories) {
    if (!parts.extension.empty()) {
      if (auto hit = Probe(directory, parts.file + parts.extension, false)) {
        return FoundProgram{*hit, parts.extension == kBatchExtension};
      }
      continue;
    }
    for (std::string_view extension : kProgramExtensions) {
      if (auto hit = Probe(directory, parts.file + std::string(extension), false)) {
        return FoundProgram{*hit, extension == kBatchExtension};
      }
    }
    if (auto hit = Probe(directory, parts.file, true)) return FoundProgram{*hit, false};
  }
  return std::nullopt;
}

ChildResult RunExternalCommand(std::string_view commandLine) {
  const size_t blank = commandLine.find(' ');
  const std::string_view name = commandLine.substr(0, blank);
  const std::string_view parameters = blank == std::string_view::npos
                                          ? std::string_view()
                                          : commandLine.substr(blank + 1).substr(0, kMaxParameters);
  if (name.empty()) return {ChildOutcome::kNotFound, 0};

  const std::string upperName = UpperCase(name);
  const CommandInterpreter interpreter = CurrentInterpreter();
  // The interpreter gets the name as the sysop wrote it: a DOS interpreter ignores its case,
  // /bin/sh does not.
  if (IsInternalCommand(upperName)) {
    // A DOS interpreter gets "/C", two blanks and the command, as DOS programs pass it.
    const std::string lead = interpreter.posixShell ? "" : " ";
    return RunThroughInterpreter(interpreter,
                                 lead + std::string(name) + ' ' + std::string(parameters));
  }

  const std::optional<FoundProgram> found = FindExternalProgram(upperName);
  if (!found) return {ChildOutcome::kNotFound, 0};
  const bool executable = IsExecutable(found->hostPath);
  if (found->batch || !executable) {
    std::string text;
    if (interpreter.posixShell && !executable) text = "/bin/sh ";
    text += InterpreterWord(interpreter, found->hostPath);
    text += ' ';
    text += parameters;
    return RunThroughInterpreter(interpreter, text);
  }
  return RunChildProcess(found->hostPath, SplitOnBlanks(parameters));
}

std::optional<std::string> ExternalRunLogText(std::string_view commandLine,
                                              const ChildResult& result) {
  const std::string line(commandLine);
  switch (result.outcome) {
    case ChildOutcome::kNotFound:
      return "External program " + line + " NOT FOUND!";
    case ChildOutcome::kNoMemory:
      return "Not enough memory to run " + line + "!";
    case ChildOutcome::kExited:
      if (result.exitCode == 0) return "Executed Ext Prog: " + line;
      return std::nullopt;
    case ChildOutcome::kOtherFailure:
      return std::nullopt;
  }
  return std::nullopt;
}

ChildResult RunAndLogExternal(const RunContext& ctx, std::string_view commandLine) {
  const ChildResult result = RunExternalCommand(commandLine);
  if (const std::optional<std::string> text = ExternalRunLogText(commandLine, result)) {
    LogLine(LogType::kWarning, *text, ctx.nodeString);
  }
  return result;
}

void RunScheduledExternals(RunContext& ctx) {
  DailyProgress untracked;
  RunScheduledExternals(ctx, untracked);
}

void RunScheduledExternals(RunContext& ctx, DailyProgress& progress) {
  // One date for the whole pass, even when a program runs past midnight.
  const LocalDateTime now = CurrentClock().Now();
  const int32_t today = DayNumber(now.day, now.month, now.year);
  const ExternalsBlock& externals = ctx.config.externals();
  // The places of the entries in the pass: group 1 regular, 2 monthly, 3 yearly.
  auto unit = [&](uint32_t group, int i) {
    return DailyUnit(progress, DailyStep::kExternals, group, static_cast<uint32_t>(i));
  };

  for (int i = 1; i <= ExternalsBlock::kSlots; ++i) {
    const ExternalConfig entry = externals.regularExternals(i);
    if (!entry.active()) continue;
    ShowScanning("Regular");
    const int32_t lastRun = ctx.state->regularExtLastRun(i);
    // In 64 bits: a garbage day number in KIVO.DAT must not overflow.
    const bool due = lastRun == 0 || int64_t{lastRun} + entry.frequency() == today;
    if (!due) continue;
    unit(1, i).Post(0, [&] {
      RunEntry(ctx, entry);
      ctx.state->setRegularExtLastRun(i, today);
      SaveRunState(ctx);
    });
  }

  for (int i = 1; i <= ExternalsBlock::kSlots; ++i) {
    const ExternalConfig entry = externals.monthlyExternals(i);
    if (!entry.active()) continue;
    ShowScanning("monthly");
    if (entry.runDay() == now.day) unit(2, i).Post(0, [&] { RunEntry(ctx, entry); });
  }

  for (int i = 1; i <= ExternalsBlock::kSlots; ++i) {
    const ExternalConfig entry = externals.yearlyExternals(i);
    if (!entry.active()) continue;
    ShowScanning("Yearly");
    if (entry.runDay() == now.day && entry.runMonth() == now.month) {
      unit(3, i).Post(0, [&] { RunEntry(ctx, entry); });
    }
  }
}

}  // namespace kivo
