#include "skin/PictureBudget.h"

#include <cstring>

namespace mc {

bool PictureBudget::Fits(const std::string& key, uint64_t pixels) const {
  if (charged_.count(key) != 0) return true;
  return pixels <= kMaxPixels && spent_ <= kMaxPixels - pixels;
}

void PictureBudget::Charge(const std::string& key, uint64_t pixels) {
  if (charged_.emplace(key, pixels).second) spent_ += pixels;
}

std::optional<PictureSize> PngSize(const uint8_t* data, size_t size) {
  // The 8-byte signature, then the first chunk, which must be IHDR: its length (4 bytes), its
  // type and the big-endian width and height.
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  constexpr size_t kHeaderEnd = 8 + 4 + 4 + 8;
  if (data == nullptr || size < kHeaderEnd || std::memcmp(data, kSignature, 8) != 0 ||
      std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto bigEndian = [](const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  };
  return PictureSize{bigEndian(data + 16), bigEndian(data + 20)};
}

}  // namespace mc
