/*
 * Hands the run context straight to RunSessionPass, which does the work.
 */
#include "engine/per_caller_pass.h"

#include "engine/session_pass.h"

namespace kivo {

void RunPerCallerPass(RunContext& ctx) { RunSessionPass(ctx); }

}  // namespace kivo
