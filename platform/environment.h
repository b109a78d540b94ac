// The process environment: the one place that reads environment variables.
//
// The system reads TASK (node number), RA (RemoteAccess directory), KIVO_DRIVES (drive map),
// COMSPEC, PATH, TMP and TEMP. A variable that is set but empty answers an empty string, not
// nullopt: callers decide whether empty means "not set".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// The value of the environment variable `name`, or nullopt when it is not set.
std::optional<std::string> GetEnv(std::string_view name);

// The value of the environment variable `name` as the environment holds it now, without a copy,
// or null when it is not set: for a caller that looks at a variable often and only wants to
// know whether it still holds what it held. The text stays valid until the environment is next
// changed (setenv, putenv, unsetenv), so the caller compares or copies it at once.
const char* PeekEnv(const char* name);

}  // namespace kivo
