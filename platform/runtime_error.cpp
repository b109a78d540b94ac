#include "platform/runtime_error.h"

#include <cstdio>
#include <utility>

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

int ReportRuntimeError(const RuntimeError& error) {
  std::fprintf(stderr, "Runtime error %u: %s of %s failed\n", static_cast<unsigned>(error.number()),
               error.operation().c_str(), error.file().c_str());
  // An exit status is eight bits wide; a number above 255 still must not read as success.
  int code = error.number() & 0xFF;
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
