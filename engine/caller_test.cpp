#include "engine/caller_test.h"

#include <string>

#include "common/reverse_line_reader.h"
#include "engine/engine_log.h"
#include "engine/status_box.h"

namespace kivo {

namespace {

bool LogHoldsSession(const std::string& logPath) {
  ReverseLineReader reader;
  reader.Open(logPath);
  bool found = false;
  // The line read when the reader reaches the start is the file's first and still counts.
  while (!found) {
    found = reader.ReadLine().find("on-line at") != std::string::npos;
    if (reader.AtStart()) break;
  }
  reader.Close();
  return found;
}

}  // namespace

bool LookForCallers(RunContext& ctx) {
  if (LogHoldsSession(ctx.raLogPath)) return true;
  LogLine(LogType::kInfo, "Scanning RA Logfile.....", ctx.nodeString);
  ctx.screen.ShowResult("No users found in RA Logfile.");
  LogLine(LogType::kWarning, "No Users found in RA Logfile!", ctx.nodeString);
  LogBlankLine(ctx.nodeString);
  ctx.noCaller = true;
  return false;
}

}  // namespace kivo
