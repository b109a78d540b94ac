// From the AREA argument of the command line to the base it names.
//
// The forms, tried in this order:
//   "Hnnn"        Hudson board nnn (001 to 200) of the base in `hudsonDirectory` (the
//                 --base option), or in the current directory without it
//   "HnnnDIR"     Hudson board nnn of the base in DIR: KIVO's area string with RemoteAccess's
//                 message base directory appended ("H001C:\RA\MSGBASE\", "H001/srv/bbs/mb/")
//   PATH          a JAM base: PATH.JHR exists, or PATH ends in .JHR, .JDT, .JDX or .JLR (any
//                 case) and that file exists
//   DIR           every board of the Hudson base in DIR (a directory holding MSGHDR.BBS)
//   "JPATH"       the JAM base PATH, as KIVO writes JAM area strings ("JC:\RA\JAM\WELCOME")
// Every path is DOS-style and goes through the path resolver (drives of KIVO_DRIVES, names in
// any letter case).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lister/message_source.h"

namespace kivo::lister {

struct AreaLocation {
  enum class Format { kHudson, kJam };
  Format format = Format::kHudson;
  std::string path;  // Hudson: the base directory (empty: current); JAM: base path, no extension
  int board = 0;     // Hudson: 1 to 200, or 0 for every board
  bool operator==(const AreaLocation&) const = default;
};

// Throws UsageError for a Hudson board outside 1 to 200, a directory given twice (in the area
// and with --base), or --base with an area that is not "Hnnn"; ListerError when the argument names
// no base, saying what was looked for.
AreaLocation LocateArea(std::string_view area, const std::optional<std::string>& hudsonDirectory);

// Opens the base (see the sources' constructors for what they throw).
std::unique_ptr<MessageSource> OpenSource(const AreaLocation& location);

}  // namespace kivo::lister
