// Failures of the message lister: a base that cannot be read at all ends the run with one
// ListerError naming the file and the reason; damage that still lets the rest be read is
// collected as warnings by the message sources instead. Reasons are in the words of
// platform/error_words.h, the same the engine logs. A command line that makes no sense
// is a UsageError.
#pragma once

#include <stdexcept>
#include <string>

namespace kivo::lister {

class ListerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line the lister cannot follow (exit code 64, the usage error of sysexits).
class UsageError : public ListerError {
 public:
  using ListerError::ListerError;
};

}  // namespace kivo::lister
