// What one run of the engine holds for its whole length: the node, the RemoteAccess
// directory and log, CONFIG.RA's image, the configuration blocks, the in-memory copy of the
// state record, the three run flags, and the screen the run draws on.
//
// The state record in here is the engine core's copy. The posting routines keep their own
// and the two meet only through KIVO.DAT: the core writes its copy before every posting call
// and reads the file back afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "engine/config_ra.h"
#include "engine/posting/posting_tally.h"
#include "engine/status_box.h"
#include "platform/run_lock.h"
#include "platform/screen_output.h"

namespace kivo {

inline constexpr const char* kConfigFileName = "KIVO.CFG";
inline constexpr const char* kScanningText = "Scanning.....";
inline constexpr const char* kWorkingText = "Working......";

struct RunContext {
  // The screen shows every change on `output` (nullptr: the model alone).
  explicit RunContext(ScreenOutput* output = nullptr) : screen(output) {}

  EngineScreen screen;           // the banner, the status box and the error screens
  std::string nodeString = "1";  // handed to every log line and posting call
  int16_t nodeNumber = 1;
  std::string raDirectory;  // upper case, node substituted
  std::string raLogPath;    // from CONFIG.RA, upper case, node substituted

  KivoConfig config;  // blocks 1 and 2 at start-up; block 3 read by the daily pass
  ConfigRa configRa;  // the first 6331 bytes of CONFIG.RA
  OwnedRecord<StateRecord> state;

  RunLock runLock;  // held from before the first use of KIVO.DAT to the end of the run

  bool noCaller = false;         // the log holds no session
  bool externalDrop = false;     // the carrier dropped inside an external program
  bool incompleteLogon = false;  // the session ended before the logon completed

  // KIVO.CFG is read and the node settled, so the log can be named: the reports of errors that
  // end the run go to it too.
  bool logNamed = false;

  // What the run's posting came to so far (posting_tally.h).
  PostingTally tally;

  // Lines for standard error that wait for the end of the run (sysop_notices.h).
  std::vector<std::string> deferredNotices;
};

}  // namespace kivo
