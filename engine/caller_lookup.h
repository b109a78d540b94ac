// The per-caller pass's lookup of the session's caller in USERS.BBS.
#pragma once

#include "engine/run_context.h"

namespace kivo {

// Looks the session's caller (userName of the run's state record) up in USERS.BBS, in the
// message base directory of CONFIG.RA. Found: the user's values and record number are copied
// into the state record, KIVO.DAT is written, and the answer is true. Not found (also when the
// only match lies beyond record kMaxUserRecordNo, which the state record cannot name): the
// "User NOT found in userbase!" result, two warning lines, the four session state bytes 'X',
// KIVO.DAT written, an empty log line, and the answer false. USERS.BBS is opened read only;
// one that cannot be opened ends the run as OpenUsersOrEnd says (throws FatalExit); a failed
// read throws RuntimeError.
bool LookUpCaller(RunContext& ctx);

}  // namespace kivo
