#include "platform/runtime_error.h"

#include <errno.h>

#include <cstdio>
#include <utility>

#include "platform/error_words.h"
#include "platform/path_report.h"

namespace kivo {

namespace {
std::string Describe(uint16_t number, const std::string& file, const std::string& operation) {
  return "Runtime error " + std::to_string(number) + " (" + operation + " " + file + ")";
}
}  // namespace

RuntimeError::RuntimeError(uint16_t number, std::string file, std::string operation)
    : std::runtime_error(Describe(number, file, operation)),
      number_(number),
      file_(std::move(file)),
      operation_(std::move(operation)) {}

std::string RuntimeErrorText(const RuntimeError& error) {
  return "Runtime error " + std::to_string(error.number()) + ": " + error.operation() + " of " +
         PathForReport(error.file()) + " failed: " + ErrorWords(error.number());
}

int ReportRuntimeError(const RuntimeError& error) {
  // The program's name first, as Linux tools begin their lines on standard error.
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, RuntimeErrorText(error).c_str());
  return RuntimeExitCode(error.number());
}

int RuntimeExitCode(uint16_t number) {
  // An exit status is eight bits wide; a number above 255 still must not read as success.
  const int code = number & 0xFF;
  return code == 0 ? 255 : code;
}

int RunProgram(const std::function<int()>& body) {
  try {
    return body();
  } catch (const RuntimeError& error) {
    return ReportRuntimeError(error);
  }
}

}  // namespace kivo
