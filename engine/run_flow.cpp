#include "engine/run_flow.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "engine/caller_test.h"
#include "engine/daily_check.h"
#include "engine/engine_log.h"
#include "engine/fatal_error.h"
#include "engine/installation_lock.h"
#include "engine/kivo_usage.h"
#include "engine/session_pass.h"
#include "engine/startup.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "engine/sysop_notices.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/memory_screen.h"
#include "platform/runtime_error.h"
#include "platform/screen_output.h"
#include "platform/terminal_screen.h"
#include "platform/text_screen.h"

namespace kivo {

namespace {

// A run whose posts or record changes failed must not end looking like a good one: the last
// Result text, a warning in the log and a line on standard error say how many failed and point
// at the log, which names each failure. The exit code stays 0.
void ReportFailures(RunContext& ctx) {
  if (!ctx.tally.anyFailed()) return;
  const std::string summary = FailureSummary(ctx.tally, OpenLog(ctx.nodeString));
  ctx.screen.ShowAction("Finished...");
  ctx.screen.ShowResult(summary);
  LogLine(LogType::kWarning, summary, ctx.nodeString);
  LogBlankLine(ctx.nodeString);
  Notify(ctx, summary);
}

// The report of a run-time error also goes to the log once the log can be named, so that a
// sysop who reads only KIVO.LOG learns why the run stopped. A log that cannot be written (it
// may be the failing file itself) leaves the report to standard error.
void LogRuntimeError(const RunContext& ctx, const RuntimeError& error) {
  if (!ctx.logNamed) return;
  try {
    LogLine(LogType::kWarning, RuntimeErrorText(error), ctx.nodeString);
    LogBlankLine(ctx.nodeString);
  } catch (const RuntimeError&) {
  }
}

}  // namespace

void RunEngine(RunContext& ctx, std::span<const std::string> args) {
  ctx.screen.model().Clear();
  ctx.screen.Flush();
  ResetSessionState(ctx.state.view());

  ReadKivoConfig(ctx);
  SettleNode(ctx, args);
  ReportDriveMapping(ctx);
  SettleRaDirectory(ctx);
  ReadConfigRa(ctx);
  CheckRaLog(ctx);
  StartLog(ctx.nodeString);

  ctx.screen.ShowBanner();
  ctx.screen.DrawStatusBox();

  // From here on the run uses the files it shares with the other nodes' runs.
  TakeInstallationLock(ctx);
  DeleteLeftoverLists();

  if (LookForCallers(ctx)) {
    RunSessionPass(ctx);
  } else {
    EnsureStateFile(ctx.state, ctx.configRa);
  }
  RunDailyCheck(ctx);
  ReportFailures(ctx);
}

namespace {

// The screen as plain UTF-8 lines, up to its last row that is not blank.
std::string PlainText(const TextScreen& screen) {
  std::vector<std::string> rows = DumpText(screen);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += Cp437ToUtf8(row) + "\n";
  return text;
}

void WriteDump(const TextScreen& screen, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& row : DumpText(screen)) out << row << '\n';
  for (const std::string& row : DumpAttributes(screen)) out << row << '\n';
}

}  // namespace

void FinishEngineScreen(EngineScreen& screen, TerminalScreen* terminal) {
  if (terminal != nullptr) {
    screen.Flush();
    terminal->Finish();
  } else {
    const std::string text = PlainText(screen.model());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (std::optional<std::string> dump = GetEnv("KIVO_SCREEN_DUMP"); dump && !dump->empty()) {
    WriteDump(screen.model(), *dump);
  }
}

int KivoMain(std::span<const std::string> args) {
  const ProgramOptions options{"kivo", kKivoUsage, /*takesOperands=*/true};
  if (std::optional<int> answered = AnswerCommandLine(options, args)) return *answered;
  try {
    return RunProgram([&] {
      // The screen goes to the terminal only when standard output is one.
      std::unique_ptr<TerminalScreen> terminal;
      std::unique_ptr<BackendOutput> output;
      if (IsTerminal(STDOUT_FILENO)) {
        terminal = std::make_unique<TerminalScreen>(STDOUT_FILENO);
        output = std::make_unique<BackendOutput>(*terminal);
      }
      // The working storage of the run (the configuration blocks alone are some 80 KB).
      auto ctx = std::make_unique<RunContext>(output.get());
      int code = 0;
      try {
        RunEngine(*ctx, args);
      } catch (const FatalExit& exit) {
        code = exit.exitCode();
      } catch (const RuntimeError& error) {
        LogRuntimeError(*ctx, error);
        FinishEngineScreen(ctx->screen, terminal.get());
        WriteDeferredNotices(*ctx);
        throw;
      } catch (...) {
        // The screen is finished first, so that a report written after it stands below it.
        FinishEngineScreen(ctx->screen, terminal.get());
        WriteDeferredNotices(*ctx);
        throw;
      }
      FinishEngineScreen(ctx->screen, terminal.get());
      WriteDeferredNotices(*ctx);
      return code;
    });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kivo: %s\n", error.what());
    return 255;
  }
}

}  // namespace kivo
