#include "engine/counting_triggers.h"

namespace kivo {

void RunCountingTriggers(RunContext& /*ctx*/) {
  // Filled by the counting triggers: times on, keyword, Nth call.
}

}  // namespace kivo
