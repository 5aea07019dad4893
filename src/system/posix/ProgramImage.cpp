// The executable format of the systems this folder serves: ELF.
#include "platform/ProgramImage.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

namespace mc {
namespace {

// The fields of an ELF file header that say where the image can run.
struct ImageKind {
  uint8_t wordSize = 0;   // EI_CLASS
  uint8_t byteOrder = 0;  // EI_DATA
  uint8_t version = 0;    // EI_VERSION
  uint16_t type = 0;      // e_type
  uint16_t machine = 0;   // e_machine
};

constexpr uint16_t kTypeExecutable = 2;           // ET_EXEC
constexpr uint16_t kTypePositionIndependent = 3;  // ET_DYN
constexpr uint8_t kLittleEndian = 1;              // ELFDATA2LSB
constexpr uint8_t kBigEndian = 2;                 // ELFDATA2MSB

// Reads only the first 20 bytes, which end with the machine field and are laid out alike in 32-bit
// and 64-bit images. Gives nullopt when the file cannot be opened, is shorter or lacks the ELF
// magic.
std::optional<ImageKind> ReadImageKind(const std::string& path) {
  std::array<unsigned char, 20> header{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return std::nullopt;
  ImageKind kind{header[4], header[5], header[6], 0, 0};
  // Must come before the two-byte fields are read: half takes any order that is not little-endian
  // for big-endian.
  if (kind.byteOrder != kLittleEndian && kind.byteOrder != kBigEndian) return std::nullopt;
  // Joins two bytes in the file's own order, whatever the host's: 3e 00 little-endian and 00 3e
  // big-endian both give 62.
  const auto half = [&](size_t at) {
    return kind.byteOrder == kLittleEndian ? static_cast<uint16_t>(header[at] | header[at + 1] << 8)
                                           : static_cast<uint16_t>(header[at] << 8 | header[at + 1]);
  };
  kind.type = half(16);
  kind.machine = half(18);
  return kind;
}

}  // namespace

bool IsExecutableImageLike(const std::string& candidate, const std::string& running) {
  const std::optional<ImageKind> next = ReadImageKind(candidate);
  const std::optional<ImageKind> now = ReadImageKind(running);
  if (!next || !now) return false;
  // The type is checked on the candidate alone, not compared, so a position-independent image
  // matches a fixed-address one and the reverse.
  if (next->type != kTypeExecutable && next->type != kTypePositionIndependent) return false;
  return next->wordSize == now->wordSize && next->byteOrder == now->byteOrder && next->version == now->version &&
         next->machine == now->machine;
}

}  // namespace mc
