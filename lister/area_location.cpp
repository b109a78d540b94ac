/*
 * Turns the AREA argument into a format, path and board, from which OpenSource builds the matching
 * reader. LocateArea goes by spelling first: an H and three digits settle the matter without a
 * look at the disk. Other arguments are probed as a JAM base, then as a Hudson directory, and only
 * then read as a J string. The order matters, because one argument can fit several forms.
 */
#include "lister/area_location.h"

#include <array>
#include <cctype>

#include "lister/base_file.h"
#include "lister/hudson_source.h"
#include "lister/jam_source.h"
#include "lister/lister_error.h"
#include "platform/shared_file.h"

namespace kivo::lister {

namespace {

constexpr std::array<const char*, 4> kJamExtensions = {".JHR", ".JDT", ".JDX", ".JLR"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only `text` is raised to upper case, so `tail` must already be in capitals.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    if (std::toupper(static_cast<unsigned char>(a)) != tail[i]) return false;
  }
  return true;
}

// The JAM base that `path` names (see the header), or none.
std::optional<std::string> JamBaseAt(std::string_view path) {
  if (path.empty()) return std::nullopt;
  for (const char* extension : kJamExtensions) {
    // The result drops four characters, the length of every entry in kJamExtensions.
    if (EndsWithNoCase(path, extension) && FileExists(path)) {
      return std::string(path.substr(0, path.size() - 4));
    }
  }
  if (FileExists(std::string(path) + ".JHR")) return std::string(path);
  return std::nullopt;
}

bool IsHudsonDirectory(std::string_view path) {
  return !path.empty() && DirectoryExists(path) &&
         FileExists(JoinDosPath(std::string(path), "MSGHDR.BBS"));
}

}  // namespace

AreaLocation LocateArea(std::string_view area, const std::optional<std::string>& hudsonDirectory) {
  const std::string text(area);
  if (area.size() >= 4 && (area[0] == 'H' || area[0] == 'h') && IsDigit(area[1]) &&
      IsDigit(area[2]) && IsDigit(area[3])) {
    // "H042" gives 0 * 100 + 4 * 10 + 2 = 42; "H000" and "H201" are refused below.
    const int board = (area[1] - '0') * 100 + (area[2] - '0') * 10 + (area[3] - '0');
    if (board < 1 || board > 200) {
      throw UsageError(text.substr(0, 4) + ": Hudson boards are numbered 001 to 200");
    }
    std::string directory(area.substr(4));
    if (!directory.empty() && hudsonDirectory) {
      throw UsageError(text + " names its directory already; leave out --base");
    }
    if (directory.empty()) directory = hudsonDirectory.value_or("");
    return {AreaLocation::Format::kHudson, directory, board};
  }
  if (hudsonDirectory) throw UsageError("--base is for an area given as Hnnn, not " + text);
  if (auto base = JamBaseAt(area)) return {AreaLocation::Format::kJam, *base, 0};
  if (IsHudsonDirectory(area)) return {AreaLocation::Format::kHudson, text, 0};
  // Coming after the probes, this lets an existing JUNK.JHR be found as "JUNK" rather than as
  // "UNK". A longer argument starting with J never reaches the error below.
  if (area.size() > 1 && (area[0] == 'J' || area[0] == 'j')) {
    // KIVO's JAM area string; JamSource names the file it cannot open.
    const std::string_view path = area.substr(1);
    return {AreaLocation::Format::kJam, JamBaseAt(path).value_or(std::string(path)), 0};
  }
  throw ListerError("no message base at " + text + ": neither a JAM base " + text +
                    ".JHR nor a Hudson base (MSGHDR.BBS) in a directory " + text);
}

std::unique_ptr<MessageSource> OpenSource(const AreaLocation& location) {
  if (location.format == AreaLocation::Format::kJam) {
    return std::make_unique<JamSource>(location.path);
  }
  return std::make_unique<HudsonSource>(location.path, location.board);
}

}  // namespace kivo::lister
