// kivoupd's whole run: converts KIVO.CFG of the current directory from the previous layout to
// the current one and deletes KIVO.DAT, so the engine starts its statistics afresh.
//
// The run, in order:
// 1. KIVO.CFG is opened for reading and writing and its size taken. A file that cannot be
//    opened gets the warning "KIVO.CFG Not Found", a file of any size but the previous
//    layout's 80729 bytes the warning "Incorrect Version", with a line below it for a file of
//    the current layout's 82889 bytes that says it is converted already; the run then ends
//    with exit code 0 and no file changed.
// 2. Both previous blocks are read and converted (layout_conversion.h).
// 3. The converted file is written beside KIVO.CFG, committed to disk and renamed over it
//    (KivoConfig::Save), so KIVO.CFG is at every moment either the old file or the complete
//    new one.
// 4. The success screen is shown, KIVO.DAT is deleted (a missing one is no error), exit code 0.
//
// An input/output error in steps 2 and 3 throws RuntimeError (the DOS error of a failed open
// or read, 100 for a file that ends early, 101 for a failed write) before KIVO.CFG or KIVO.DAT
// is touched: the old KIVO.CFG stays as it was and no temporary file is left. A KIVO.DAT that
// is there but cannot be deleted throws RuntimeError with the DOS error of the delete once the
// configuration is converted, so the sysop learns that the statistics were not reset.
#pragma once

#include "updater/updater_screens.h"

namespace kivo {

// Runs the updater in the current directory, showing its screens on `output`; answers the exit
// code.
int RunUpdater(ScreenOutput& output);

}  // namespace kivo
