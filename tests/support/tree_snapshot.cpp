/*
 * Walks a tree and describes each entry as text under its relative path, so two trees compare as
 * plain maps.
 */
#include "tests/support/tree_snapshot.h"

#include <sstream>

#include "tests/support/temp_dir.h"

namespace kivo::test {

TreeSnapshot SnapshotTree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  TreeSnapshot snapshot;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // The link itself is examined, not its target: a symbolic link becomes "other" even when it
    // points to a file or directory.
    const fs::file_status status = entry.symlink_status();
    std::ostringstream text;
    const auto mode = static_cast<unsigned>(status.permissions());
    if (fs::is_directory(status)) {
      text << "dir " << std::oct << mode;
    } else if (fs::is_regular_file(status)) {
      text << "file " << std::oct << mode << "\n" << ReadFileText(entry.path());
    } else {
      text << "other";
    }
    snapshot[fs::relative(entry.path(), root).string()] = text.str();
  }
  return snapshot;
}

}  // namespace kivo::test
