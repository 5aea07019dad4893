// The executable format of the systems this folder serves: PE.
#include "platform/ProgramImage.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

#include "system/win32/WideText.h"

namespace mc {
namespace {

// The fields of a PE image's headers that say where it can run.
struct ImageKind {
  uint16_t machine = 0;          // the file header's Machine
  uint16_t characteristics = 0;  // the file header's Characteristics
  uint16_t magic = 0;            // the optional header's Magic: PE32 or PE32+
};

constexpr uint16_t kExecutableImage = 0x0002;  // IMAGE_FILE_EXECUTABLE_IMAGE
constexpr uint16_t kDll = 0x2000;              // IMAGE_FILE_DLL
constexpr uint32_t kMaxHeaderOffset = 1u << 20;

uint16_t Half(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Word(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

std::optional<ImageKind> ReadImageKind(const std::string& path) {
  std::ifstream in(win32::Wide(path).c_str(), std::ios::binary);
  std::array<unsigned char, 64> dos{};
  if (!in.read(reinterpret_cast<char*>(dos.data()), dos.size())) return std::nullopt;
  if (dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  const uint32_t peAt = Word(dos.data() + 0x3C);
  if (peAt < dos.size() || peAt > kMaxHeaderOffset) return std::nullopt;
  // The signature, the 20-byte file header and the optional header's magic.
  std::array<unsigned char, 4 + 20 + 2> pe{};
  if (!in.seekg(peAt) || !in.read(reinterpret_cast<char*>(pe.data()), pe.size())) return std::nullopt;
  if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) return std::nullopt;
  if (Half(pe.data() + 4 + 16) < 2) return std::nullopt;  // no optional header: an object file
  return ImageKind{Half(pe.data() + 4), Half(pe.data() + 4 + 18), Half(pe.data() + 24)};
}

}  // namespace

bool IsExecutableImageLike(const std::string& candidate, const std::string& running) {
  const std::optional<ImageKind> next = ReadImageKind(candidate);
  const std::optional<ImageKind> now = ReadImageKind(running);
  if (!next || !now) return false;
  if ((next->characteristics & kExecutableImage) == 0 || (next->characteristics & kDll) != 0) return false;
  return next->machine == now->machine && next->magic == now->magic;
}

}  // namespace mc
