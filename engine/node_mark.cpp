/*
 * Builds the name of a node's mark file from the node number and reads or replaces that file
 * whole. Reader and writer take the name from the same function, so they meet at the same file.
 */
#include "engine/node_mark.h"

#include <cstdio>
#include <span>

#include "platform/dos_error.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"
#include "platform/whole_file.h"

namespace kivo {

std::string NodeMarkFileName(int nodeNumber) {
  char name[16];
  // Nine characters, three digits and the end byte make 13, within the 16 of the buffer.
  std::snprintf(name, sizeof name, "KIVONODE.%03d", nodeNumber);
  return name;
}

std::optional<std::string> ReadNodeMark(int nodeNumber) {
  const std::string name = NodeMarkFileName(nodeNumber);
  SharedFile file;
  const ResultCode opened = SharedFile::Open(name, ShareMode::kReadOnly, file);
  // Only a missing file means that there is no mark; any other failure throws.
  if (opened == dos::kFileNotFound) return std::nullopt;
  if (!opened.ok()) throw RuntimeError(opened.code(), name, "open");
  char buffer[64];
  size_t got = 0;
  const ResultCode read = file.Read(buffer, sizeof buffer, got);
  if (!read.ok()) throw RuntimeError(read.code(), name, "read");
  (void)file.Close();
  return std::string(buffer, got);
}

void WriteNodeMark(int nodeNumber, const std::string& mark) {
  const std::string name = NodeMarkFileName(nodeNumber);
  const auto* bytes = reinterpret_cast<const uint8_t*>(mark.data());
  const WholeFileResult result =
      WriteWholeFile(name, {std::span<const uint8_t>(bytes, mark.size())});
  if (!result.code.ok()) {
    // A failed create keeps its own code; a later failure is reported as a disk write error.
    throw RuntimeError(result.createFailed ? result.code.code() : runtime::kDiskWrite, name,
                       "write");
  }
}

}  // namespace kivo
