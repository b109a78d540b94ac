// JamText: the text of one JAM message while it is built.
//
// Up to kMemoryLimit characters wait in memory. When more arrive, the waiting ones are moved to
// a temporary file of ours in the current directory (platform/temporary_file.h: a unique 8.3
// name, locked while it is in use), so that the memory an area uses stays fixed however long
// the text grows. At
// the save the whole text is copied to the end of the base's ".JDT"; Reset (called after
// every save, failed or not, and when a new message begins) deletes the temporary file.
//
// A temporary file that cannot be created or written is remembered as error(): the text is no
// longer whole, so the save must refuse it instead of posting a truncated message.
#pragma once

#include <cstdint>
#include <string>

#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

class JamText {
 public:
  static constexpr size_t kMemoryLimit = 4000;
  // Pieces in which a moved text is copied into the base.
  static constexpr size_t kCopyPiece = 4001;

  JamText();
  ~JamText();
  JamText(const JamText&) = delete;
  JamText& operator=(const JamText&) = delete;

  void Append(char c);
  uint32_t length() const { return length_; }
  // 0, or the DOS error that made the text incomplete.
  uint16_t error() const { return error_; }
  bool spilled() const { return spill_.isOpen(); }
  // The name of the temporary file (empty when the text is all in memory).
  const std::string& spillName() const { return spillName_; }
  // Writes the whole text at the current position of `out`: answers 0 or the DOS error.
  [[nodiscard]] ResultCode WriteTo(SharedFile& out);
  // Empties the text and deletes the temporary file.
  void Reset();

 private:
  void Spill();
  ResultCode CreateSpillFile();

  std::string memory_;
  uint32_t length_ = 0;
  uint16_t error_ = 0;
  SharedFile spill_;
  std::string spillName_;
};

}  // namespace kivo
