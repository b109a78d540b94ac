#include "engine/external_programs.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/dates.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/daily_progress.h"
#include "engine/engine_log.h"
#include "engine/installation_lock.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/program_search.h"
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

// The longest parameter text a DOS command tail takes.
constexpr size_t kMaxParameters = 127;

constexpr std::string_view kBatchExtension = ".BAT";
constexpr std::array<std::string_view, 3> kProgramExtensions = {".COM", ".EXE", ".BAT"};

bool IsExecutable(const std::string& hostPath) { return access(hostPath.c_str(), X_OK) == 0; }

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
void ShowScanning(EngineScreen& screen, std::string_view group) {
  screen.ShowAction(kScanningText);
  screen.ShowResult("Executing '" + std::string(group) + "' external programs");
}

// Runs and logs a due entry, then takes the state record back from KIVO.DAT (inside the
// lock's release). Another node's run may go on while the program runs: it is none of theirs to
// wait for.
void RunEntry(RunContext& ctx, const ConstExternalConfig& entry) {
  WithInstallationLockReleased(ctx, [&] { (void)RunAndLogExternal(ctx, entry.commandLine()); });
}

}  // namespace

bool IsInternalCommand(std::string_view upperName) {
  return std::find(kInternalCommands.begin(), kInternalCommands.end(), upperName) !=
         kInternalCommands.end();
}

std::optional<FoundProgram> FindExternalProgram(std::string_view upperName) {
  const std::optional<ProgramSearchHit> hit = SearchProgram(upperName, kProgramExtensions);
  if (!hit) return std::nullopt;
  return FoundProgram{hit->hostPath, hit->extension == kBatchExtension};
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
    const ConstExternalConfig entry = externals.regularExternals(i);
    if (!entry.active()) continue;
    ShowScanning(ctx.screen, "Regular");
    const int32_t lastRun = ctx.state->regularExtLastRun(i);
    // In 64 bits: a garbage day number in KIVO.DAT must not overflow.
    const bool due = lastRun == 0 || int64_t{lastRun} + entry.frequency() == today;
    if (!due) continue;
    unit(1, i).Post(0, [&] {
      RunEntry(ctx, entry);
      ctx.state->setRegularExtLastRun(i, today);
      SaveRunState(ctx.state);
    });
  }

  for (int i = 1; i <= ExternalsBlock::kSlots; ++i) {
    const ConstExternalConfig entry = externals.monthlyExternals(i);
    if (!entry.active()) continue;
    ShowScanning(ctx.screen, "monthly");
    if (entry.runDay() == now.day) unit(2, i).Post(0, [&] { RunEntry(ctx, entry); });
  }

  for (int i = 1; i <= ExternalsBlock::kSlots; ++i) {
    const ConstExternalConfig entry = externals.yearlyExternals(i);
    if (!entry.active()) continue;
    ShowScanning(ctx.screen, "Yearly");
    if (entry.runDay() == now.day && entry.runMonth() == now.month) {
      unit(3, i).Post(0, [&] { RunEntry(ctx, entry); });
    }
  }
}

}  // namespace kivo
