// PreviousConfigBuilder: makes KIVO.CFG files of the previous layout for the updater's tests.
//
// The previous layout is the current one with 660-byte message slots (each current slot
// without its last byte, postFrom) and no block of external programs: 80729 bytes. The builder
// keeps a configuration of the current layout, the source, and makes the previous file from
// its image by cutting those bytes out. The cut works on plain offsets of the current layout
// and shares no code with the updater's reading of the previous layout, so a misplaced offset
// there shows as a difference from Expected().
//
// By default the source holds values distinct from each other and from zero in every field
// of every slot (the reserved bytes and postFrom included), in the system setup, the door
// strings and switch, both reports, the reserved byte of block 2 and the external programs.
//
//   PreviousConfigBuilder b;
//   b.garbageBehindStrings().WriteTo(dir);       // dir/KIVO.CFG, 80729 bytes
//   // ... run the conversion ...
//   EXPECT_EQ(ReadFileBytes(dir / "KIVO.CFG"), b.Expected().Image());
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "common/kivo_config.h"

namespace kivo {

class PreviousConfigBuilder {
 public:
  static constexpr size_t kFileSize = 80729;

  // A source with distinct values in every field.
  PreviousConfigBuilder();
  // A source given by the test; its strings should be stored as the editor stores them (zero
  // behind the length) and its flags 0 or 1, or Expected() is not what a conversion gives.
  explicit PreviousConfigBuilder(const KivoConfig& source);

  KivoConfig& source() { return source_; }
  const KivoConfig& source() const { return source_; }

  // Fills the bytes behind the length of every stored string of the previous file with
  // non-zero garbage, as the bytes behind a string's length carry no meaning. A conversion
  // gives zeros there.
  PreviousConfigBuilder& garbageBehindStrings(bool on = true);

  // The previous file's bytes (kFileSize).
  std::vector<uint8_t> Image() const;
  // What a correct conversion of Image() gives: the source with postFrom 0 in every slot and
  // every external program zero.
  KivoConfig Expected() const;

  // Writes KIVO.CFG of the previous layout into the existing directory `dir` and answers its
  // path. Throws std::runtime_error when the file cannot be written.
  std::filesystem::path WriteTo(const std::filesystem::path& dir) const;

  // The previous layout of a current-layout image (KivoConfig::kFileSize bytes): every slot
  // without its last byte, block 3 dropped. Another size throws std::invalid_argument.
  static std::vector<uint8_t> PreviousImageOf(std::span<const uint8_t> current);

 private:
  KivoConfig source_;
  bool garbage_ = false;
};

}  // namespace kivo
