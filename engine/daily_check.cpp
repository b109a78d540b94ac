#include "engine/daily_check.h"

namespace kivo {

void RunDailyCheck(RunContext& /*ctx*/) {
  // Filled by the daily procedures: on the first run of a calendar day, the reports, the
  // user-base scans, the scheduled posts and the external programs.
}

}  // namespace kivo
