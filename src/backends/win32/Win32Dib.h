#pragma once

#include "backends/win32/Win32Api.h"

#include <cstdint>

#include "platform/Bitmap.h"

namespace mc {

// A 32-bit top-down DIB section selected into a memory device context of its own. Its pixels
// have the layout of a Bitmap's (0xAARRGGBB words, rows without padding), so the two copy
// into each other as they are.
class DibSection {
 public:
  DibSection(int width, int height);
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  bool Valid() const { return pixels_ != nullptr; }
  HDC Dc() const { return dc_; }
  HBITMAP Handle() const { return bitmap_; }
  uint32_t* Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Copies `source` (of the same size) in.
  void CopyFrom(const Bitmap& source);

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

// An icon of `picture` (premultiplied), for window and notification-area icons; null when the
// picture is empty or the system cannot make one. The caller destroys it with DestroyIcon.
HICON IconFromBitmap(const Bitmap& picture);

}  // namespace mc
