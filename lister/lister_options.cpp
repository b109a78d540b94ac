/*
 * Turns the program arguments into a ListerOptions or throws a UsageError. One pass sets the flags
 * and collects the operands; only afterwards, unless help or version was asked for, is a mistake
 * reported and are the operands read as the area and then the message numbers. Long flags are
 * looked up as short letters, so each flag is set in one place.
 */
#include "lister/lister_options.h"

#include <charconv>
#include <limits>

#include "lister/lister_error.h"

namespace kivo::lister {

namespace {

// The largest value a message number can take, so Contains needs no special case for an open
// range.
constexpr uint32_t kOpenEnd = std::numeric_limits<uint32_t>::max();

// The whole text must be decimal digits. from_chars stops at the first other character, so "7x"
// fails on ptr != end, and "4294967296" fails on ec because it does not fit 32 bits.
std::optional<uint32_t> ParseNumber(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// "7" gives 7 to 7, "7-9" gives 7 to 9, and "7-" gives 7 to 4294967295. Other forms reach the
// throw at the end: "9-7" because it runs backwards, "7-9-11" because "9-11" is no number. Without
// a dash, find answers npos and substr takes the whole text.
NumberRange ParseRange(const std::string& text) {
  const size_t dash = text.find('-');
  const std::optional<uint32_t> first = ParseNumber(std::string_view(text).substr(0, dash));
  if (dash == std::string::npos) {
    if (first) return {*first, *first};
  } else if (first) {
    const std::string_view rest = std::string_view(text).substr(dash + 1);
    if (rest.empty()) return {*first, kOpenEnd};
    if (const std::optional<uint32_t> last = ParseNumber(rest); last && *last >= *first) {
      return {*first, *last};
    }
  }
  throw UsageError("\"" + text + "\" is no message number, range (7-9) or open range (7-)");
}

// Sets the flag of a short option letter; false for a letter that is no flag.
bool SetShortFlag(char letter, ListerOptions& options) {
  switch (letter) {
    case 'a':
      options.all = true;
      return true;
    case 'k':
      options.kludges = true;
      return true;
    case 'd':
      options.deleted = true;
      return true;
    case 'r':
      options.raw = true;
      return true;
    case 'h':
      options.help = true;
      return true;
    case 'V':
      options.version = true;
      return true;
    default:
      return false;
  }
}

// Names must match in full; a shortened one such as --del is unknown.
bool SetLongFlag(const std::string& name, ListerOptions& options) {
  static const struct {
    const char* name;
    char letter;
  } kFlags[] = {{"--all", 'a'}, {"--kludges", 'k'}, {"--deleted", 'd'},
                {"--raw", 'r'}, {"--help", 'h'},    {"--version", 'V'}};
  for (const auto& flag : kFlags) {
    if (name == flag.name) return SetShortFlag(flag.letter, options);
  }
  return false;
}

}  // namespace

ListerOptions ParseListerOptions(std::span<const std::string> args) {
  ListerOptions options;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  // The first mistake is reported only after the whole line is read, so that --help anywhere
  // still helps.
  std::optional<std::string> mistake;
  auto note = [&mistake](std::string text) {
    if (!mistake) mistake = std::move(text);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as operands, as does everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--base" || arg == "-b") {
      if (i + 1 == args.size()) {
        note(arg + " needs a directory");
      } else {
        // Takes the next argument as it stands, even one that begins with a dash, and ++i keeps
        // the loop from reading it again. A later --base replaces an earlier one.
        options.hudsonDirectory = args[++i];
      }
    } else if (arg.starts_with("--base=")) {
      options.hudsonDirectory = arg.substr(7);
    } else if (arg.starts_with("--")) {
      if (!SetLongFlag(arg, options)) note("unknown option " + arg);
    } else if (arg[1] == 'b') {
      // The directory follows the letter directly, as in -bDIR; a bare -b was caught above. The
      // letter works only right after the dash, so -kb reports -b as unknown.
      options.hudsonDirectory = arg.substr(2);
    } else {
      for (size_t k = 1; k < arg.size(); ++k) {
        if (!SetShortFlag(arg[k], options)) note("unknown option -" + std::string(1, arg[k]));
      }
    }
  }
  if (options.help || options.version) return options;
  if (mistake) throw UsageError(*mistake);
  if (operands.empty()) throw UsageError("no AREA given");
  options.area = operands[0];
  // A second area ends up here too, and ParseRange refuses it as no number.
  for (size_t i = 1; i < operands.size(); ++i) options.numbers.push_back(ParseRange(operands[i]));
  // Catches --base= with nothing after it, and an empty argument following --base.
  if (options.hudsonDirectory && options.hudsonDirectory->empty()) {
    throw UsageError("--base needs a directory");
  }
  return options;
}

const char* ListerUsage() {
  return "Usage: kivomsg [OPTION]... AREA [NUMBER]...\n"
         "Lists the messages of a Hudson board or a JAM area, or shows the messages NUMBER\n"
         "(7, 7-9, or 7- for 7 and later) in full. Never changes the base.\n"
         "\n"
         "AREA is one of\n"
         "  Hnnn        Hudson board nnn (001-200) of the base in the --base directory,\n"
         "              or in the current directory\n"
         "  HnnnDIR     Hudson board nnn of the base in DIR, as KIVO writes area strings\n"
         "              (H001C:\\RA\\MSGBASE\\, H001/srv/bbs/msgbase/)\n"
         "  PATH        a JAM base, without extension or with .JHR, .JDT, .JDX or .JLR\n"
         "  DIR         every board of the Hudson base in the directory DIR\n"
         "  JPATH       the JAM base PATH, as KIVO writes area strings (JC:\\RA\\JAM\\WELCOME)\n"
         "DOS paths with drive letters work through KIVO_DRIVES, as in KIVO.\n"
         "\n"
         "Options:\n"
         "  -a, --all        show every message in full\n"
         "  -b, --base DIR   the Hudson base directory for an area given as Hnnn\n"
         "  -k, --kludges    show the control lines (MSGID, PID, SEEN-BY, PATH, ...) too\n"
         "  -d, --deleted    include deleted messages\n"
         "  -r, --raw        print texts in code page 437 as stored, not as UTF-8\n"
         "  -h, --help       print this help and exit\n"
         "  -V, --version    print the version and exit\n"
         "\n"
         "Exit status: 0 success; 1 the base could not be read, is damaged, or holds no\n"
         "message NUMBER; 64 a usage error.\n";
}

}  // namespace kivo::lister
