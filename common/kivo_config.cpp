/*
 * Holds the configuration as three byte blocks and moves them between memory, creation values,
 * file and flat image. Accessors by kind look up the kind's block and first slot in KindInfo and
 * hand out views onto those bytes, so a change through a view is what Save and Image later write.
 * Both loads go through Read, which touches the blocks only after the last read has succeeded.
 * Main, midnight, externals is the order on every path in and out.
 */
#include "common/kivo_config.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"
#include "platform/whole_file.h"

namespace kivo {

namespace {

// The slot's kind, checked: a report kind has no message slots.
const ConfigKindInfo& SlotKind(ConfigKind kind) {
  const ConfigKindInfo& info = KindInfo(kind);
  if (info.isReport) {
    throw std::invalid_argument(std::string(info.name) + " has no message slots");
  }
  return info;
}

[[noreturn]] void NoReport(ConfigKind kind) {
  throw std::invalid_argument(std::string(KindInfo(kind).name) + " is no report");
}

}  // namespace

MessageConfig KivoConfig::message(ConfigKind kind, int n) {
  const ConfigKindInfo& info = SlotKind(kind);
  // firstSlot counts from the start of the block that info.block names, so the two belong
  // together. Slot 3 in block 1 lies at firstSlot + 661 * 2 = firstSlot + 1322.
  if (info.block == 1) return main().Slot(info.firstSlot, n);
  return midnight().Slot(info.firstSlot, n);
}

ConstMessageConfig KivoConfig::message(ConfigKind kind, int n) const {
  const ConfigKindInfo& info = SlotKind(kind);
  if (info.block == 1) return main().Slot(info.firstSlot, n);
  return midnight().Slot(info.firstSlot, n);
}

ReportConfig KivoConfig::report(ConfigKind kind) {
  if (kind == ConfigKind::kDailyReport) return midnight().daily();
  if (kind == ConfigKind::kWeeklyReport) return midnight().weekly();
  // NoReport is [[noreturn]] and always throws, which is why no return follows it.
  NoReport(kind);
}

ConstReportConfig KivoConfig::report(ConfigKind kind) const {
  if (kind == ConfigKind::kDailyReport) return midnight().daily();
  if (kind == ConfigKind::kWeeklyReport) return midnight().weekly();
  NoReport(kind);
}

void KivoConfig::SetCreationValues() {
  // Clearing has to come first: the steps below set selected fields through views onto these same
  // bytes. The externals block gets nothing more and stays zero.
  main_.bytes().fill(0);
  midnight_.bytes().fill(0);
  externals_.bytes().fill(0);

  SystemSetup setup = main().setup();
  setup.setSystemName("Enter your BBS name");
  setup.setSysopName("Your name");
  setup.setDefaultSysopArea("H000");
  setup.setDefaultUserArea("H000");

  for (const ConfigKindInfo& info : ConfigKinds()) {
    // Reports have no slots, and message() would throw for them, so they are set as single
    // records.
    if (info.isReport) {
      report(info.kind).SetCreationValues();
      continue;
    }
    for (int n = 1; n <= MainBlock::kSlots; ++n) message(info.kind, n).SetCreationValues();
  }
}

ResultCode KivoConfig::Load(std::string_view dosPath) { return Read(dosPath, true); }

ResultCode KivoConfig::LoadMainAndMidnight(std::string_view dosPath) {
  return Read(dosPath, false);
}

ResultCode KivoConfig::Read(std::string_view dosPath, bool withExternals) {
  SharedFile file;
  ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadOnly, file);
  if (!rc.ok()) return rc;

  // Read into a scratch image first, so that a failed read leaves the blocks untouched.
  std::vector<uint8_t> image(withExternals ? kFileSize : kExternalsOffset);
  // There is no seek between the reads; they follow the file's order, landing at 0, 47288 and
  // 80849 in the image. Without the externals the image is 80849 bytes long, so the third read and
  // the third copy must both stay conditional.
  ReadExactly(file, image.data() + kMainOffset, MainBlock::kSize, dosPath);
  ReadExactly(file, image.data() + kMidnightOffset, MidnightBlock::kSize, dosPath);
  if (withExternals) {
    ReadExactly(file, image.data() + kExternalsOffset, ExternalsBlock::kSize, dosPath);
  }
  // A file only read has nothing to lose at its close.
  (void)file.Close();

  std::copy_n(image.begin() + kMainOffset, MainBlock::kSize, main_.bytes().begin());
  std::copy_n(image.begin() + kMidnightOffset, MidnightBlock::kSize, midnight_.bytes().begin());
  if (withExternals) {
    std::copy_n(image.begin() + kExternalsOffset, ExternalsBlock::kSize,
                externals_.bytes().begin());
  }
  return ResultCode::Success();
}

void KivoConfig::Save(std::string_view dosPath) const {
  const std::string file(dosPath);

  // A file that is there but may not be written (read-only, or no file at all but a directory)
  // refuses the save as a rewrite of it would; the rename alone would replace it regardless.
  {
    // This handle only tests access, and its scope ends before the file is replaced. A missing
    // file passes, since Save may create it; another open error, such as path not found, throws
    // before anything is written.
    SharedFile existing;
    ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, existing);
    if (!rc.ok() && rc.code() != dos::kFileNotFound) throw RuntimeError(rc.code(), file, "open");
  }

  const WholeFileResult written =
      WriteWholeFile(dosPath, {main_.bytes(), midnight_.bytes(), externals_.bytes()});
  // The creation failure is tested first because it keeps its own DOS error, whereas later
  // failures are all reported as kDiskWrite.
  if (written.createFailed) throw RuntimeError(written.code.code(), file, "create");
  if (!written.code.ok()) throw RuntimeError(runtime::kDiskWrite, file, "write");
}

std::vector<uint8_t> KivoConfig::Image() const {
  std::vector<uint8_t> image;
  image.reserve(kFileSize);
  // The order has to match the offsets SetImage copies from, so that an image taken here restores
  // the same blocks.
  image.insert(image.end(), main_.bytes().begin(), main_.bytes().end());
  image.insert(image.end(), midnight_.bytes().begin(), midnight_.bytes().end());
  image.insert(image.end(), externals_.bytes().begin(), externals_.bytes().end());
  return image;
}

void KivoConfig::SetImage(std::span<const uint8_t> image) {
  // Checked before the first copy, so a refused image changes nothing and the copies cannot run
  // past its end.
  if (image.size() != kFileSize) {
    throw std::invalid_argument("a KIVO.CFG image is 82889 bytes, not " +
                                std::to_string(image.size()));
  }
  std::copy_n(image.begin() + kMainOffset, MainBlock::kSize, main_.bytes().begin());
  std::copy_n(image.begin() + kMidnightOffset, MidnightBlock::kSize, midnight_.bytes().begin());
  std::copy_n(image.begin() + kExternalsOffset, ExternalsBlock::kSize, externals_.bytes().begin());
}

}  // namespace kivo
