/*
 * Gives tests scratch directories, temporary changes to the environment and working directory, and
 * whole-file reads and writes. The guard objects make their change in the constructor and undo it
 * in the destructor, so nested ones unwind in reverse order. Environment and working directory
 * belong to the whole process, so other threads see the changes too.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kivo::test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
  std::string pattern = (base / "kivo-test-XXXXXX").string();
  // mkdtemp() replaces the six X characters in place, so `pattern` holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

std::filesystem::path FastScratchBase() {
  const std::filesystem::path shm = "/dev/shm";
  std::error_code error;
  // The error_code overload makes a missing /dev/shm fall through to the default; creating entries
  // in a directory needs both write and search permission.
  if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK | X_OK) == 0) {
    return shm;
  }
  return std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors are swallowed because an exception leaving a destructor would end the test program.
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // The value is copied before setenv() can invalidate the pointer. A variable that was unset
  // leaves old_ empty, so the destructor removes it again instead of setting it to "".
  if (const char* old = getenv(name_.c_str())) old_ = old;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedCwd::ScopedCwd(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
  std::error_code ignored;
  std::filesystem::current_path(old_, ignored);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteFileText(const std::filesystem::path& file, const std::string& text) {
  WriteFileBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string ReadFileText(const std::filesystem::path& file) {
  auto bytes = ReadFileBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kivo::test
