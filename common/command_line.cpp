/*
 * Handles help, version and refused arguments on behalf of a program. ReadCommandLine only
 * classifies the arguments; AnswerCommandLine prints the reply and gives the exit code, or nullopt
 * when the program should go on with its run.
 */
#include "common/command_line.h"

#include <cstdio>

#include "common/program_info.h"

namespace kivo {

namespace {

void Print(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace

CommandLineReading ReadCommandLine(const ProgramOptions& program,
                                   std::span<const std::string> args) {
  // The first argument that decides ends the scan: with takesOperands set, "a -h -x" asks for help
  // and -x is not looked at, while "-x -h" is refused. A lone "-" or "--" is refused as an unknown
  // option too.
  for (const std::string& argument : args) {
    if (argument == "-h" || argument == "--help") return {CommandLineAsk::kHelp, {}};
    if (argument == "-V" || argument == "--version") return {CommandLineAsk::kVersion, {}};
    if (argument.starts_with("-")) {
      return {CommandLineAsk::kRefuse, "unknown option " + argument};
    }
    if (!program.takesOperands) return {CommandLineAsk::kRefuse, "takes no argument " + argument};
  }
  return {};
}

std::optional<int> AnswerCommandLine(const ProgramOptions& program,
                                     std::span<const std::string> args) {
  const CommandLineReading reading = ReadCommandLine(program, args);
  switch (reading.ask) {
    case CommandLineAsk::kRun:
      return std::nullopt;
    case CommandLineAsk::kHelp:
      Print(stdout, program.usage);
      return 0;
    case CommandLineAsk::kVersion:
      Print(stdout, VersionText(program.name));
      return 0;
    case CommandLineAsk::kRefuse:
      break;
  }
  Print(stderr, std::string(program.name) + ": " + reading.refusal + "\n");
  Print(stderr, program.usage);
  return kExitUsage;
}

}  // namespace kivo
