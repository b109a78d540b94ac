// The name and version every program of KIVO shows (banner, --version, the help texts), and the
// build it was made from.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

inline constexpr std::string_view kProductVersion = "KIVO v1.31+";

// The commit the programs were built from ("commit 1a2b3c4d5e", with " with local changes"
// when the tree had uncommitted edits), or "unknown commit" for a build outside a checkout.
// Written at every build.
std::string_view BuildId();

// The text of --version for `program` ("kivo", "kivoupd", "kivocfg"), one line ended by a line
// feed: "kivo (KIVO v1.31+), commit 1a2b3c4d5e".
std::string VersionText(std::string_view program);

}  // namespace kivo
