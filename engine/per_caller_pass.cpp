#include "engine/per_caller_pass.h"

namespace kivo {

void RunPerCallerPass(RunContext& /*ctx*/) {
  // Filled by the log scanner: make sure KIVO.DAT exists (EnsureStateFile), isolate and
  // classify the last session, look the caller up, post the session events and run the
  // counting triggers. Until then a run with a caller in the log does nothing in this step.
}

}  // namespace kivo
