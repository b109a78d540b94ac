// The caller test: does the RemoteAccess log hold a session at all?
#pragma once

#include "engine/run_context.h"

namespace kivo {

// Reads the RemoteAccess log backwards for a line containing "on-line at". Answers whether
// there is one. When there is none, the run is in no-caller mode: the context's noCaller flag
// is set, the log gets "Scanning RA Logfile....." (information), "No Users found in RA
// Logfile!" (warning) and an empty line, and the Result row says "No users found in RA
// Logfile.".
bool LookForCallers(RunContext& ctx);

}  // namespace kivo
