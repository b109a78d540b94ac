// The per-caller pass over the last session of the RemoteAccess log: the run step that follows
// the caller test when the log holds a session.
#pragma once

#include "engine/run_context.h"

namespace kivo {

void RunPerCallerPass(RunContext& ctx);

}  // namespace kivo
