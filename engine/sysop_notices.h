// Lines for standard error, each behind the program's name ("kivo: 3 of 7 posts failed, see
// KIVO.LOG"), as Linux tools write them, for what a sysop must not miss when the run is started
// by cron or a batch file.
//
// With nobody watching the screen (standard output no terminal) a line is written at once. On
// a terminal it waits for the end of the run: written then, it stands below the final screen
// instead of being drawn over by it.
#pragma once

#include <string_view>

#include "engine/run_context.h"

namespace kivo {

void Notify(RunContext& ctx, std::string_view text);

// Writes the lines that waited for the end of the run (after the screen is finished).
void WriteDeferredNotices(RunContext& ctx);

}  // namespace kivo
