// Making sure KIVO.DAT exists before the engine works with it.
//
// A file that is there is opened and its record read, which proves it whole, and is otherwise
// left as it is. A file that is not there is created from the engine's in-memory state record
// (as start-up reset it) with the values of a new file: the mark " !! DO NOT DELETE THIS FILE
// !!", today as the date of the last daily pass (so the daily procedures wait for tomorrow),
// all counters, message numbers and schedule days 0, the pending flags false, both
// RemoteAccess directories from CONFIG.RA, and whoToCount and birthdayNameCount 1 (the value of
// an empty recipient list). The in-memory record then holds what the file holds.
//
// Only a file that does not exist is created: a KIVO.DAT that exists but cannot be opened or
// read ends the run with a RuntimeError and keeps its statistics.
#pragma once

#include "engine/run_context.h"

namespace kivo {

void EnsureStateFile(RunContext& ctx);

}  // namespace kivo
