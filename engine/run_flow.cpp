#include "engine/run_flow.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "common/command_line.h"
#include "engine/caller_test.h"
#include "engine/daily_check.h"
#include "engine/engine_log.h"
#include "engine/fatal_error.h"
#include "engine/installation_lock.h"
#include "engine/kivo_usage.h"
#include "engine/per_caller_pass.h"
#include "engine/startup.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "engine/sysop_notices.h"
#include "platform/runtime_error.h"
#include "platform/text_screen.h"

namespace kivo {

namespace {

// A run whose posts or record changes failed must not end looking like a good one: the last
// Result text, a warning in the log and a line on standard error say how many failed and point
// at the log, which names each failure. The exit code stays 0.
void ReportFailures(RunContext& ctx) {
  if (!ctx.tally.anyFailed()) return;
  const std::string summary = FailureSummary(ctx.tally, OpenLog(ctx.nodeString));
  ShowAction("Finished...");
  ShowResult(summary);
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
  EngineScreen().Clear();
  FlushEngineScreen();
  ResetSessionState(ctx.state.view());

  ReadKivoConfig(ctx);
  SettleNode(ctx, args);
  ReportDriveMapping(ctx);
  SettleRaDirectory(ctx);
  ReadConfigRa(ctx);
  CheckRaLog(ctx);
  StartLog(ctx.nodeString);

  ShowBanner();
  DrawStatusBox();

  // From here on the run uses the files it shares with the other nodes' runs.
  TakeInstallationLock(ctx);
  DeleteLeftoverLists();

  if (LookForCallers(ctx)) {
    RunPerCallerPass(ctx);
  } else {
    EnsureStateFile(ctx);
  }
  RunDailyCheck(ctx);
  ReportFailures(ctx);
}

int KivoMain(std::span<const std::string> args) {
  const ProgramOptions options{"kivo", kKivoUsage, /*takesOperands=*/true};
  if (std::optional<int> answered = AnswerCommandLine(options, args)) return *answered;
  try {
    return RunProgram([&] {
      // The working storage of the run (the configuration blocks alone are some 80 KB).
      auto ctx = std::make_unique<RunContext>();
      int code = 0;
      try {
        RunEngine(*ctx, args);
      } catch (const FatalExit& exit) {
        code = exit.exitCode();
      } catch (const RuntimeError& error) {
        LogRuntimeError(*ctx, error);
        FinishEngineScreen();
        WriteDeferredNotices(*ctx);
        throw;
      } catch (...) {
        // The screen is finished first, so that a report written after it stands below it.
        FinishEngineScreen();
        WriteDeferredNotices(*ctx);
        throw;
      }
      FinishEngineScreen();
      WriteDeferredNotices(*ctx);
      return code;
    });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kivo: %s\n", error.what());
    return 255;
  }
}

}  // namespace kivo
