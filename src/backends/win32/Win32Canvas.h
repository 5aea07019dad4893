#pragma once

#include "backends/win32/Win32Api.h"

#include <cstdint>

#include "platform/Canvas.h"

namespace mc {

// A canvas over premultiplied ARGB pixels in memory: a window's DIB section while it paints,
// or a Bitmap. Fills and bitmaps are written straight into the pixels; texts are drawn by GDI
// into a scratch DIB as coverage and laid over the pixels in the text colour, since GDI itself
// writes no alpha and would leave drawn text transparent in a layer.
class Win32Canvas final : public Canvas {
 public:
  Win32Canvas(uint32_t* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}

 protected:
  void FillRectImpl(const Rect& rect, Colour colour) override;
  void DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) override;
  void DrawTextImpl(const TextRun& run) override;

 private:
  Rect Bounds() const { return Rect{0, 0, width_, height_}; }
  uint32_t* Row(int y) const { return pixels_ + static_cast<size_t>(y) * width_; }

  uint32_t* pixels_;
  int width_;
  int height_;
};

// A GDI font for `font` (its height is the characters' height); the caller deletes it.
HFONT CreateGdiFont(const Font& font);

}  // namespace mc
