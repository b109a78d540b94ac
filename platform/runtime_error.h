// The run-time error report: how an input/output error on the system's own files ends a run.
//
// Code that finds such an error throws RuntimeError with the error number, the file and the
// operation. RunProgram, wrapped around each program's main, catches it, prints one line to
// standard error and exits with N: "kivo: Runtime error 5: open of KIVO.DAT (/srv/kivo/KIVO.DAT)
// failed: access denied", the program's name, the number, the operation, the file with the
// host path it stands for, and the reason in words.
// Numbers: the DOS error of a failed open; 100 a short read (read past end); 101 a failed or
// short write (disk full); 103 a file that is not open.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace kivo {

namespace runtime {
inline constexpr uint16_t kReadPastEnd = 100;
inline constexpr uint16_t kDiskWrite = 101;
inline constexpr uint16_t kFileNotOpen = 103;
}  // namespace runtime

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(uint16_t number, std::string file, std::string operation);

  uint16_t number() const { return number_; }
  const std::string& file() const { return file_; }
  const std::string& operation() const { return operation_; }

 private:
  uint16_t number_;
  std::string file_;
  std::string operation_;
};

// The report's text without the program's name: "Runtime error 5: open of KIVO.DAT
// (/srv/kivo/KIVO.DAT) failed: access denied".
std::string RuntimeErrorText(const RuntimeError& error);

// The exit code of run-time error `number`: the number itself, kept within the eight bits of an
// exit status and never 0.
int RuntimeExitCode(uint16_t number);

// Prints the report of `error` to standard error and answers the exit code it calls for.
int ReportRuntimeError(const RuntimeError& error);

// Runs `body` and answers its exit code; a RuntimeError escaping it is reported and its number
// becomes the exit code.
int RunProgram(const std::function<int()>& body);

}  // namespace kivo
