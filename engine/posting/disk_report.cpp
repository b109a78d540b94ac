#include "engine/posting/disk_report.h"

#include "platform/disk_space.h"

namespace kivo {

std::string DiskReport(char letter) {
  const char lower =
      (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  const char drive = (lower >= 'a' && lower <= 'z') ? lower : 0;
  const DiskSpace space = DiskSpaceOf(drive);
  if (space.error != 0) return "Drive not found";
  return DiskReportText(space.totalBytes, space.freeBytes);
}

std::string DiskReportText(uint64_t totalBytes, uint64_t freeBytes) {
  // A file system may report more free blocks than blocks; the used space then shows 0.
  const uint64_t used = freeBytes <= totalBytes ? totalBytes - freeBytes : 0;
  return std::to_string(totalBytes) + " bytes, " + std::to_string(used) + " Used, " +
         std::to_string(freeBytes) + " (" + PerMilleText(totalBytes, freeBytes) + "%) Free";
}

std::string PerMilleText(uint64_t totalBytes, uint64_t freeBytes) {
  uint64_t perMille = 0;
  if (totalBytes != 0) {
    // 128-bit so that free * 2000 cannot overflow on any disk.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(freeBytes) * 2000 + totalBytes;
    perMille = static_cast<uint64_t>(scaled / (static_cast<unsigned __int128>(totalBytes) * 2));
  }
  std::string text = std::to_string(perMille);
  text.insert(text.size() - 1, ".");
  return text;
}

}  // namespace kivo
