// PNG decoding with libpng's simplified API; shared by every backend.
#include "platform/Png.h"

#include <png.h>

#include <bit>
#include <cstring>

namespace mc {
namespace {

static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as ARGB words");

// Skin pictures are at most a few thousand pixels on a side; anything far beyond is refused
// rather than allocated.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

// Turns straight-alpha pixels into premultiplied ones in place. Skin pictures are mostly fully
// opaque or fully transparent, which need no arithmetic.
void Premultiply(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t a = p >> 24;
    if (a == 255) continue;
    if (a == 0) {
      pixels[i] = 0;
      continue;
    }
    // (c * a + 127) / 255, exactly, without a division.
    auto scale = [a](uint32_t c) {
      const uint32_t t = c * a + 128;
      return (t + (t >> 8)) >> 8;
    };
    pixels[i] = (a << 24) | (scale((p >> 16) & 0xff) << 16) | (scale((p >> 8) & 0xff) << 8) | scale(p & 0xff);
  }
}

}  // namespace

std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  // On a little-endian machine BGRA bytes are the 0xAARRGGBB words of a bitmap, so libpng
  // decodes straight into it.
  image.format = PNG_FORMAT_BGRA;
  Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height), Bitmap::kUninitialized);
  if (!png_image_finish_read(&image, nullptr, bitmap.Data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Premultiply(bitmap.Data(), bitmap.Pixels().size());
  return bitmap;
}

}  // namespace mc
