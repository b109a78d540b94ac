// The RemoteAccess path lookup of the System setup form: the directory of CONFIG.RA as the
// environment variable RA names it, checked on the disk through the path resolver.
#pragma once

#include <string>
#include <string_view>

namespace kivo::editor {

inline constexpr std::string_view kRaNotSet = "SET RA path NOT found!!!!";
inline constexpr std::string_view kRaPathNotFound = "Path to RA NOT found!!!";
inline constexpr std::string_view kConfigRaNotFound = "CONFIG.RA NOT found!!!";

// RA in upper case (a host path keeps its case) when that directory holds CONFIG.RA (found
// without regard to case); no "\" is added at its end. Otherwise the text that says why:
// kRaNotSet when RA is unset or empty, kRaPathNotFound when the directory (or its drive) does
// not exist, kConfigRaNotFound when it holds no CONFIG.RA.
std::string LookUpRaPath();

// Whether `raPath` is one of the three texts above, with or without a "\" behind it: a path
// that was not found, shown in the field but never stored.
bool IsRaLookupFailure(std::string_view raPath);

}  // namespace kivo::editor
