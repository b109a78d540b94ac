// How reports name a file: in the system's own form, followed by the host path it stands for,
// so that a sysop on Linux sees where the run looked.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

// "C:\RA\Config.Ra (/srv/bbs/ra/CONFIG.RA)": `dosPath` and, in parentheses, the absolute host
// path the resolver makes of it, when that differs from the text given. A path that does not
// resolve (a drive without a KIVO_DRIVES entry, a directory missing on the way) is named as
// given: the reason of the report says what is missing.
std::string PathForReport(std::string_view dosPath);

}  // namespace kivo
