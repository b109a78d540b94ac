/*
 * Lays out the fixed base header in memory, then writes it and three zero-length companions
 * through one helper that replaces whatever stood at those paths.
 */
#include "tools/jam_base_builder.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/le_bytes.h"

namespace kivo {

namespace {

constexpr size_t kBaseHeaderSize = 1024;
constexpr uint32_t kNoPassword = 0xFFFFFFFF;
// 1 December 2026, 00:00:00 UTC: any fixed moment serves; the engine never reads it.
constexpr uint32_t kCreated = 1796083200;

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays failed through the write, so this one test covers both
  // cases.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void WriteEmptyJamBase(const std::filesystem::path& basePath, uint32_t baseMsgNum) {
  // The zero fill supplies the fourth signature byte and everything from offset 24 on, which is
  // not stored below.
  std::vector<uint8_t> header(kBaseHeaderSize, 0);
  header[0] = 'J';
  header[1] = 'A';
  header[2] = 'M';
  StoreU32(&header[4], kCreated);
  StoreU32(&header[8], 0);   // modification counter
  StoreU32(&header[12], 0);  // active messages
  StoreU32(&header[16], kNoPassword);
  StoreU32(&header[20], baseMsgNum);
  const std::string base = basePath.string();
  WriteFile(base + ".JHR", header);
  WriteFile(base + ".JDT", {});
  WriteFile(base + ".JDX", {});
  WriteFile(base + ".JLR", {});
}

}  // namespace kivo
