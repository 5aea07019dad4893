#include "unit/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace mc::test {
namespace {

// Paths are UTF-8 in the program; a std::string path means the ANSI code page on Windows.
std::filesystem::path FromUtf8(const std::string& text) { return std::u8string(text.begin(), text.end()); }
std::string ToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

// A new folder with a random name under the system's temporary folder (TMPDIR on Linux, TEMP on
// Windows); made, never taken over from someone else.
TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("mc-test-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = ToUtf8(candidate);
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

std::string TempDir::operator/(const std::string& name) const {
  return ToUtf8((FromUtf8(path_) / FromUtf8(name)).make_preferred());
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(FromUtf8(path_), ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path path = FromUtf8(path_) / FromUtf8(name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return ToUtf8(std::filesystem::path(path).make_preferred());
}

}  // namespace mc::test
