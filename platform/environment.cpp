#include "platform/environment.h"

#include <cstdlib>

namespace kivo {

std::optional<std::string> GetEnv(std::string_view name) {
  // getenv needs a terminated name; a name with an embedded NUL cannot be set, so it is unset.
  std::string key(name);
  if (key.empty() || key.find('\0') != std::string::npos) return std::nullopt;
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

const char* PeekEnv(const char* name) { return std::getenv(name); }

}  // namespace kivo
