#pragma once

#include <cairo.h>

#include <memory>

#include "platform/Canvas.h"

namespace mc {

// A canvas on cairo: a window's surface during its draw signal, or a Bitmap's pixels.
class GtkCanvas final : public Canvas {
 public:
  // Draws through `cr`, which the caller keeps.
  explicit GtkCanvas(cairo_t* cr) : cr_(cr) {}
  // Draws into the pixels of `target` until the canvas is destroyed.
  static std::unique_ptr<GtkCanvas> ForBitmap(Bitmap& target);
  ~GtkCanvas() override;

 protected:
  void FillRectImpl(const Rect& rect, Colour colour) override;
  void DrawBitmapImpl(const Bitmap& source, const Rect& sourceRect, const Rect& dest, BitmapMode mode) override;
  void DrawTextImpl(const TextRun& run) override;

 private:
  cairo_t* cr_;
  cairo_surface_t* ownedSurface_ = nullptr;  // set when the canvas draws into a Bitmap
};

// A cairo surface over the pixels of `bitmap`, which must outlive it. Only read through it
// when `bitmap` is const to the caller.
cairo_surface_t* SurfaceOver(const Bitmap& bitmap);

}  // namespace mc
