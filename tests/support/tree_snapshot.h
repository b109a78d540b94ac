// What a directory tree holds, for tests that prove a program left every file alone: each
// entry's path below the root, its kind and mode bits, and a file's bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kivo::test {

// Path below the root -> "dir <mode>" for a directory, "file <mode>" followed by a line feed
// and the bytes for a file, "other" for anything else. Two snapshots compare equal exactly
// when no entry was added, removed, changed or had its mode changed.
using TreeSnapshot = std::map<std::string, std::string>;

TreeSnapshot SnapshotTree(const std::filesystem::path& root);

}  // namespace kivo::test
