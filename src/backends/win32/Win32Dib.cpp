// Win32 backend: DIB sections over a Bitmap's pixel layout, and icons made from pictures.
#include "backends/win32/Win32Dib.h"

#include <algorithm>
#include <cstring>

namespace mc {
namespace {

// Makes 32-bit top-down bitmaps whose memory both GDI and the program can reach, so that pixels
// can be copied row by row without turning them over. A DibSection keeps one selected into a
// memory DC from its constructor to its destructor, for drawing and direct access alike.
// IconFromBitmap needs one only until the icon has been made from it.
HBITMAP CreateTopDownDib(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

// GDI makes no bitmap of zero width or height, so 0 by 20 becomes 1 by 20.
DibSection::DibSection(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  void* bits = nullptr;
  bitmap_ = CreateTopDownDib(width_, height_, &bits);
  if (bitmap_ == nullptr) return;
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ == nullptr) return;
  previous_ = SelectObject(dc_, bitmap_);
  // Set last, so pixels_ is assigned only once both the bitmap and its DC exist.
  pixels_ = static_cast<uint32_t*>(bits);
}

DibSection::~DibSection() {
  if (dc_ != nullptr) {
    // A bitmap cannot be deleted while a DC holds it, so the previous one is put back first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void DibSection::CopyFrom(const Bitmap& source) {
  // Nothing is copied unless both sizes match exactly, since the copy below takes the pixels as
  // one block.
  if (!Valid() || source.Width() != width_ || source.Height() != height_) return;
  GdiFlush();
  std::memcpy(pixels_, source.Pixels().data(), static_cast<size_t>(width_) * height_ * 4);
}

// Icons take straight alpha, not premultiplied; the mask is unused where the colour bitmap has
// alpha, but an icon needs one.
HICON IconFromBitmap(const Bitmap& picture) {
  if (picture.Empty()) return nullptr;
  void* bits = nullptr;
  HBITMAP colour = CreateTopDownDib(picture.Width(), picture.Height(), &bits);
  if (colour == nullptr) return nullptr;
  for (int y = 0; y < picture.Height(); ++y) {
    const uint32_t* from = picture.Row(y);
    uint32_t* to = static_cast<uint32_t*>(bits) + static_cast<size_t>(y) * picture.Width();
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t p = from[x];
      const uint32_t a = p >> 24;
      // Alpha 0 would divide by zero below, and at 255 straight and premultiplied values are the
      // same.
      if (a == 0 || a == 255) {
        to[x] = a == 0 ? 0 : p;
        continue;
      }
      // Undoes the premultiplying, rounded to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
      // 128. The cap holds a channel larger than its alpha.
      const auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      to[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
    }
  }
  HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = colour;
  HICON icon = mask != nullptr ? CreateIconIndirect(&info) : nullptr;
  // The icon has its own copies of both bitmaps, so they are deleted whether or not it was made.
  if (mask != nullptr) DeleteObject(mask);
  DeleteObject(colour);
  return icon;
}

}  // namespace mc
