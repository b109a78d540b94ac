// The System setup form: the sysop's and the system's names, the template directory, the log
// file and the directory of CONFIG.RA, in SystemSetup (block 1 of the configuration).
//
// On opening, an empty raPath (or one of just "\") is filled by the RemoteAccess path lookup
// (ra_path_lookup.h), and an empty logFile becomes "KIVO*N.LOG". The five fields are then
// edited in turn, round and round, until Esc in any of them (which keeps that field as it
// was):
// 1. sysopName, 50 characters.  2. systemName, 50 characters.
// 3. templateDir, a path of 60 characters: the separators at its end are dropped, the template
//    directory check runs (directory_checks.h), and the directory is stored with a "\" behind.
// 4. logFile, a path of 60 characters, through the log directory check.
// 5. raPath, a path of 60 characters, stored with one "\" behind (an empty entry stays empty).
// Typed letters of the paths are upper-cased, except in a host path. The form is drawn again after
// every field: an raPath holding "NOT found" is shown without a "\" behind, and a templateDir of
// just
// "\" is cleared. On leaving, an raPath that is one of the lookup's failure texts is cleared.
#pragma once

#include "common/kivo_config.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// Runs the form on the SystemSetup of `config` until Esc.
void RunSystemSetupForm(EditorContext& context, KivoConfig& config);

}  // namespace kivo::editor
