#include "engine/session_events.h"

namespace kivo {

void PostSessionEvents(RunContext& /*ctx*/) {
  // Filled by the session events: new user, carrier drop, undetermined drop, upload, watchdog.
}

}  // namespace kivo
