#include "common/kivo_config.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

// The directory part of a DOS path, as a prefix that a file name can follow: up to the last
// separator, or the drive ("C:") of "C:KIVO.CFG", or nothing for a bare name.
std::string_view DirectoryPrefix(std::string_view dosPath) {
  size_t sep = dosPath.find_last_of("\\/");
  if (sep != std::string_view::npos) return dosPath.substr(0, sep + 1);
  if (dosPath.size() >= 2 && dosPath[1] == ':') return dosPath.substr(0, 2);
  return {};
}

// A name for the temporary file of a save, in the directory of `dosPath`, that no other file
// there has. Two programs saving at the same time pick different names with near certainty;
// each checks that its name is free.
std::string TemporaryNameBeside(std::string_view dosPath) {
  static std::atomic<uint32_t> counter{std::random_device{}()};
  std::string prefix(DirectoryPrefix(dosPath));
  for (;;) {
    char name[16];
    std::snprintf(name, sizeof name, "KV%06X.TMP",
                  static_cast<unsigned>(counter.fetch_add(1) & 0xFFFFFF));
    std::string candidate = prefix + name;
    if (!FileExists(candidate)) return candidate;
  }
}

// Writes the three blocks to the temporary file, commits and closes it; false on any failed
// step.
bool WriteBlocks(SharedFile& file, std::span<const uint8_t> main, std::span<const uint8_t> midnight,
                 std::span<const uint8_t> externals) {
  for (auto block : {main, midnight, externals}) {
    if (!file.Write(block.data(), block.size()).ok()) return false;
  }
  // Commit answers nothing; a failed commit shows as the last file error. The data must be on
  // disk before the rename makes it KIVO.CFG.
  ClearLastFileError();
  file.Commit();
  if (LastFileError() != 0) return false;
  return file.Close().ok();
}

}  // namespace

MessageConfig KivoConfig::message(ConfigKind kind, int n) const {
  const ConfigKindInfo& info = KindInfo(kind);
  if (info.isReport) {
    throw std::invalid_argument(std::string(info.name) + " has no message slots");
  }
  if (info.block == 1) return main().Slot(info.firstSlot, n);
  return midnight().Slot(info.firstSlot, n);
}

ReportConfig KivoConfig::report(ConfigKind kind) const {
  if (kind == ConfigKind::kDailyReport) return midnight().daily();
  if (kind == ConfigKind::kWeeklyReport) return midnight().weekly();
  throw std::invalid_argument(std::string(KindInfo(kind).name) + " is no report");
}

void KivoConfig::SetCreationValues() {
  main_.bytes().fill(0);
  midnight_.bytes().fill(0);
  externals_.bytes().fill(0);

  SystemSetup setup = main().setup();
  setup.setSystemName("Enter your BBS name");
  setup.setSysopName("Your name");
  setup.setDefaultSysopArea("H000");
  setup.setDefaultUserArea("H000");

  for (const ConfigKindInfo& info : ConfigKinds()) {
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
    SharedFile existing;
    ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, existing);
    if (!rc.ok() && rc.code() != dos::kFileNotFound) throw RuntimeError(rc.code(), file, "open");
  }

  const std::string tempPath = TemporaryNameBeside(dosPath);
  SharedFile temp;
  ResultCode rc = SharedFile::Create(tempPath, temp);
  if (!rc.ok()) throw RuntimeError(rc.code(), file, "create");

  auto fail = [&](const char* operation) {
    if (temp.isOpen()) (void)temp.Close();
    (void)DeleteFile(tempPath);
    throw RuntimeError(runtime::kDiskWrite, file, operation);
  };

  if (!WriteBlocks(temp, main_.bytes(), midnight_.bytes(), externals_.bytes())) fail("write");

  if (!ReplaceFile(tempPath, dosPath).ok()) fail("rename");
}

std::vector<uint8_t> KivoConfig::Image() const {
  std::vector<uint8_t> image;
  image.reserve(kFileSize);
  image.insert(image.end(), main_.bytes().begin(), main_.bytes().end());
  image.insert(image.end(), midnight_.bytes().begin(), midnight_.bytes().end());
  image.insert(image.end(), externals_.bytes().begin(), externals_.bytes().end());
  return image;
}

void KivoConfig::SetImage(std::span<const uint8_t> image) {
  if (image.size() != kFileSize) {
    throw std::invalid_argument("a KIVO.CFG image is 82889 bytes, not " +
                                std::to_string(image.size()));
  }
  std::copy_n(image.begin() + kMainOffset, MainBlock::kSize, main_.bytes().begin());
  std::copy_n(image.begin() + kMidnightOffset, MidnightBlock::kSize, midnight_.bytes().begin());
  std::copy_n(image.begin() + kExternalsOffset, ExternalsBlock::kSize, externals_.bytes().begin());
}

}  // namespace kivo
