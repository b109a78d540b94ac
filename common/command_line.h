// The options every program of KIVO understands, read before the program does anything else:
// -h and --help print the usage, -V and --version the version, both to standard output with
// exit code 0. Any other argument that begins with "-" is refused with one line on standard
// error ("kivo: unknown option -x") followed by the usage, exit code 64 (EX_USAGE of sysexits;
// the small numbers are the programs' own error numbers). Plain arguments are the program's
// (kivo's node number); a program that takes none refuses them the same way.
//
// The arguments are read in order and the first option decides, so "--help --bogus" shows the
// help and "--bogus --help" is refused.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kivo {

inline constexpr int kExitUsage = 64;

// What a program's command line asks for.
struct ProgramOptions {
  std::string_view name;   // "kivo": the first word of every line on standard error
  std::string_view usage;  // the whole help text, ending in a line feed
  bool takesOperands;      // plain arguments are the program's
};

enum class CommandLineAsk { kRun, kHelp, kVersion, kRefuse };

struct CommandLineReading {
  CommandLineAsk ask = CommandLineAsk::kRun;
  std::string refusal;  // for kRefuse: the one-line reason, without the program's name
};

// Reads the arguments (without the program's own name).
CommandLineReading ReadCommandLine(const ProgramOptions& program,
                                   std::span<const std::string> args);

// Answers the command line as the programs do: prints the help or the version, or the refusal
// and the usage, and answers the exit code (0 or kExitUsage); nullopt when the program is to
// run.
std::optional<int> AnswerCommandLine(const ProgramOptions& program,
                                     std::span<const std::string> args);

}  // namespace kivo
