/*
 * Converts a bitmap to straight RGBA rows in memory and hands them to libpng one row at a time.
 * The pixels are complete before the file is opened, and the result is true only if both libpng
 * and the closing of the file succeed.
 */
#include "tools/skin/IconPng.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace mc::tool {
namespace {

// Straight RGBA bytes of one premultiplied ARGB pixel.
void Unpremultiply(uint32_t argb, uint8_t* rgba) {
  const uint32_t a = argb >> 24;
  for (int i = 0; i < 3; ++i) {
    // The shifts 16, 8 and 0 pick red, green and blue. Adding a / 2 rounds to nearest: alpha 128
    // and channel 64 give (16320 + 64) / 128 = 128. The result fits a byte as long as no channel
    // exceeds alpha.
    const uint32_t c = (argb >> (16 - 8 * i)) & 0xFFu;
    rgba[i] = static_cast<uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a);
  }
  rgba[3] = static_cast<uint8_t>(a);
}

}  // namespace

bool WriteIconPng(const Bitmap& bitmap, const std::string& path) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Unpremultiply(bitmap.Pixel(x, y), &rows[(static_cast<size_t>(y) * width + x) * 4]);

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set between setjmp and a possible longjmp
  // libpng reports an error by jumping back here with a nonzero value, which skips the writing and
  // leaves `ok` false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &rows[static_cast<size_t>(y) * width * 4]);
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // fclose flushes the last bytes, so a full disk may show only here; it stands first so that it
  // runs even when `ok` is false.
  return std::fclose(file) == 0 && ok;
}

}  // namespace mc::tool
