// KivoConfig: the whole configuration, the three blocks of KIVO.CFG held in memory exactly as
// stored, with their creation values, load and save.
//
// The file is the three blocks back to back with no header: MainBlock (47288 bytes),
// MidnightBlock (33561) and ExternalsBlock (2040), 82889 bytes in all. Bytes that no accessor
// interprets are carried through a load and a save unchanged.
//
// Load reads the file read-only with deny-none sharing. The two ways it can fail travel two
// ways, one each, by the rule of the whole system: a file that is not there to read (it cannot
// be opened) is an answer, its DOS error, since each program has its own course for it (the
// editor creates the file, the engine shows its screen 9, the updater its warning); a file that
// opened but cannot be read whole is an input/output error on the system's own file and throws
// RuntimeError (100 when it is shorter than the blocks read, else the DOS error of the read).
// Either way the blocks keep what they held; bytes behind the third block are ignored.
//
// Save never exposes a short or half-written KIVO.CFG to a program reading it at the same
// time, and a save that fails leaves the old file as it was: the blocks are written to a
// temporary file in the same directory, committed to disk, and renamed over KIVO.CFG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/external_config.h"
#include "common/externals_block.h"
#include "common/main_block.h"
#include "common/message_config.h"
#include "common/message_kinds.h"
#include "common/midnight_block.h"
#include "common/record_view.h"
#include "common/report_config.h"
#include "platform/result_code.h"

namespace kivo {

class KivoConfig {
 public:
  static constexpr size_t kMainOffset = 0;
  static constexpr size_t kMidnightOffset = kMainOffset + MainBlock::kSize;
  static constexpr size_t kExternalsOffset = kMidnightOffset + MidnightBlock::kSize;
  static constexpr size_t kFileSize = kExternalsOffset + ExternalsBlock::kSize;
  // The file's name; the programs use it in the current directory.
  static constexpr std::string_view kFileName = "KIVO.CFG";

  // All three blocks zero-filled; SetCreationValues gives those of a new file.
  KivoConfig() = default;

  // The blocks. Views write through to this object's bytes; those of a const configuration
  // only read.
  MainBlock& main() { return main_.view(); }
  const MainBlock& main() const { return main_.view(); }
  MidnightBlock& midnight() { return midnight_.view(); }
  const MidnightBlock& midnight() const { return midnight_.view(); }
  ExternalsBlock& externals() { return externals_.view(); }
  const ExternalsBlock& externals() const { return externals_.view(); }

  // Slot n (1..10) of a kind of messages; a report kind throws std::invalid_argument, n outside
  // 1..10 std::out_of_range. A const configuration answers the read-only view.
  MessageConfig message(ConfigKind kind, int n);
  ConstMessageConfig message(ConfigKind kind, int n) const;
  // The record of kDailyReport or kWeeklyReport; another kind throws std::invalid_argument.
  ReportConfig report(ConfigKind kind);
  ConstReportConfig report(ConfigKind kind) const;

  // Overwrites all three blocks with the values of a newly created file: the system names
  // "Enter your BBS name" and "Your name", both default areas "H000", every one of the 120
  // message slots at MessageConfig's creation values, both reports at theirs, every external
  // program zero, everything else 0 or empty.
  void SetCreationValues();

  // Reads the three blocks from `dosPath`. Answers 0, or the DOS error of the open (2 file not
  // found, 3 path not found, ...) and nothing else. Throws RuntimeError 100 when the file is
  // too short, or RuntimeError with the DOS error of a failed read; never for a failed open.
  // On any failure the blocks keep their contents.
  [[nodiscard]] ResultCode Load(std::string_view dosPath = kFileName);
  // The same for blocks 1 and 2 only (block 3 keeps its contents): the engine re-reads these
  // before each posting step and log line, so a configuration saved meanwhile takes effect.
  [[nodiscard]] ResultCode LoadMainAndMidnight(std::string_view dosPath = kFileName);

  // Writes the three blocks to `dosPath` through a temporary file beside it that is committed
  // and renamed over it. Throws RuntimeError with the DOS error of a failed open (the
  // temporary file cannot be created, or an existing `dosPath` cannot be opened for writing,
  // such as a read-only file), or 101 when a write, the commit or the rename fails; the
  // temporary file is then removed and the old file is left as it was.
  void Save(std::string_view dosPath = kFileName) const;

  // The file image: the three blocks back to back (kFileSize bytes).
  std::vector<uint8_t> Image() const;
  // Replaces the three blocks; an image of another size than kFileSize throws
  // std::invalid_argument.
  void SetImage(std::span<const uint8_t> image);

 private:
  ResultCode Read(std::string_view dosPath, bool withExternals);

  OwnedRecord<MainBlock> main_;
  OwnedRecord<MidnightBlock> midnight_;
  OwnedRecord<ExternalsBlock> externals_;
};

static_assert(KivoConfig::kFileSize == 82889);

}  // namespace kivo
