/*
 * Converts between the program's premultiplied bitmaps and test data: one function undoes the
 * premultiplication and has libpng write the picture into memory, the other computes an opaque
 * pattern to feed it. A libpng failure surfaces as a thrown std::runtime_error.
 */
#include "unit/support/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace mc::test {

std::string EncodePng(const Bitmap& bitmap) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.Width());
  image.height = static_cast<png_uint_32>(bitmap.Height());
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> raw;
  for (uint32_t p : bitmap.Pixels()) {
    const uint32_t a = p >> 24;
    // Divides a channel by its alpha with rounding: c=64 at a=128 gives (16320 + 64) / 128 = 128.
    // Zero alpha would divide by zero, so it gives 0, and a channel above its alpha is capped at
    // 255.
    auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
    raw.push_back(static_cast<uint8_t>(un(p & 0xff)));
    raw.push_back(static_cast<uint8_t>(un((p >> 8) & 0xff)));
    raw.push_back(static_cast<uint8_t>(un((p >> 16) & 0xff)));
    raw.push_back(static_cast<uint8_t>(a));
  }
  // With no buffer, the first call only reports the size needed; the second writes the bytes.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr))
    throw std::runtime_error("png size");
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr)) throw std::runtime_error("png");
  out.resize(size);
  return out;
}

Bitmap PatternBitmap(int width, int height) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(x, y,
                      0xff000000u | (static_cast<uint32_t>(x & 0xff) << 16) | (static_cast<uint32_t>(y & 0xff) << 8) |
                          static_cast<uint32_t>((x * 7 + y * 13) & 0xff));
  return bitmap;
}

}  // namespace mc::test
