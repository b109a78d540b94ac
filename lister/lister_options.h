// The command line of kivomsg:
//
//   kivomsg [OPTION]... AREA [NUMBER]...
//
// Without NUMBER the area is listed; each NUMBER ("7"), range ("7-9") or open range ("7-")
// selects messages to show in full, as does --all for every message. Options (before or after
// the area; "--" ends them):
//   -a, --all        show every message in full
//   -b, --base DIR   the Hudson base directory for an area given as "Hnnn"
//   -k, --kludges    show the control lines too
//   -d, --deleted    include deleted messages
//   -r, --raw        print code page 437 as stored instead of UTF-8
//   -h, --help       print the usage and exit
//   -V, --version    print the version and exit
// Short flags may be combined ("-ka"); "--base=DIR" and "-bDIR" work too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kivo::lister {

struct NumberRange {
  uint32_t first = 0;
  uint32_t last = 0;  // inclusive; UINT32_MAX for an open range
  bool Contains(uint32_t n) const { return n >= first && n <= last; }
  bool operator==(const NumberRange&) const = default;
};

struct ListerOptions {
  std::string area;
  std::optional<std::string> hudsonDirectory;
  std::vector<NumberRange> numbers;
  bool all = false;
  bool kludges = false;
  bool deleted = false;
  bool raw = false;
  bool help = false;
  bool version = false;

  // Whether messages are shown in full rather than listed.
  bool showsMessages() const { return all || !numbers.empty(); }
};

// Parses the arguments after the program name. Throws UsageError for an unknown option, an
// option without its value, a NUMBER that is no number or range, a missing or second AREA.
// With --help or --version the rest is not checked.
ListerOptions ParseListerOptions(std::span<const std::string> args);

// The usage text of --help.
const char* ListerUsage();

}  // namespace kivo::lister
