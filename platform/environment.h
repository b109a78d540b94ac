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

}  // namespace kivo
